// RisingPlatformController: a platform of the finish area that returns to its rest state before every
// new game: the materials it lists turn transparent white (the shared materials themselves) and the
// platform goes back to its rest height.
#pragma once

#include <vector>

#include "platform/core/Component.h"
#include "platform/core/Ref.h"
#include "platform/core/Subscriptions.h"

namespace loom {
class Material;
class MeshRenderer;
}  // namespace loom

namespace loomline {

class GameMotor;

class RisingPlatformController : public loom::Component {
public:
    static constexpr float kRestHeight = 0.07666659f;
    static inline const char* colorName = "_Color";

    // Scene data.
    std::vector<loom::Material*> xMaterials;

    loom::Ref<loom::MeshRenderer> meshRenderer;  // fetched at each reset

    void OnEnable() override;
    void OnDisable() override;

    void OnPrepareNewGame(bool isRematch);

private:
    loom::Ref<GameMotor> motor_;
    loom::Subscriptions subscriptions_;  // what this component hears while enabled
};

}  // namespace loomline
