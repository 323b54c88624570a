// FocusKeeper: tells the renderer, every frame, where the character stands, so that whatever stands
// between the camera and her (a door panel, a gate, an obstacle wall) is drawn see-through and the
// ground under her feet gets its soft contact shadow. It follows whatever the camera follower follows.
//
// On the camera's object, next to CamFollower. Runs after every Update, so it sees her final place.
#pragma once

#include "platform/core/Component.h"

namespace loomline {

class FocusKeeper : public loom::Component {
public:
    static constexpr float kCharacterHeight = 1.9f;  // world units, feet to the top of her hair

    void LateUpdate() override;
    void OnDisable() override;
};

}  // namespace loomline
