// TriggerDetector: sits on the character's contact child, whose collider is a trigger volume, and hands
// every trigger entry and exit of that collider to the character (PlayerController). No fields.
//
// It hands them to the character it belongs to. While a new level is built, the old character lives on
// until the end of the frame next to the new one (the single instance); contacts of the old one must not
// reach the new character.
#pragma once

#include "platform/core/Component.h"

namespace loomline {

class PlayerController;

class TriggerDetector : public loom::Component {
public:
    void OnTriggerEnter(loom::Collider* other) override;
    void OnTriggerExit(loom::Collider* other) override;

private:
    PlayerController* Owner() const;
};

}  // namespace loomline
