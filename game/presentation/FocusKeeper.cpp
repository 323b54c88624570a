// FocusKeeper: the character as the renderer's focus.
#include "game/presentation/FocusKeeper.h"

#include "game/presentation/CamFollower.h"
#include "platform/data/Reflect.h"
#include "platform/render/RenderSettings.h"

namespace loomline {

// Hands the renderer the followed character and her height as its focus each frame, and withdraws
// it when there is no follower or target.
void FocusKeeper::LateUpdate() {
    const CamFollower* follower = CamFollower::Instance;
    loom::Transform* character = follower ? follower->objectToFollow.get() : nullptr;
    if (!character) {
        loom::RenderSettings::clearFocus();
        return;
    }
    loom::RenderSettings::setFocus(character, character->position(), kCharacterHeight);
}

// LateUpdate does not run while disabled, so the last focus has to be withdrawn here.
void FocusKeeper::OnDisable() { loom::RenderSettings::clearFocus(); }

LOOM_COMPONENT(FocusKeeper) {}

}  // namespace loomline
