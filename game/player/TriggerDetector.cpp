// TriggerDetector: forwards the contact child's trigger callbacks to its character.
#include "game/player/TriggerDetector.h"

#include "game/player/PlayerController.h"
#include "platform/core/GameObject.h"
#include "platform/data/Reflect.h"

namespace loomline {

// The character above the contact child; a detector placed on its own falls back to the single instance.
PlayerController* TriggerDetector::Owner() const {
    if (PlayerController* own = GetComponentInParent<PlayerController>()) return own;
    return PlayerController::Instance;
}

void TriggerDetector::OnTriggerEnter(loom::Collider* other) {
    if (PlayerController* player = Owner()) player->OnChildTriggerEntered(other);
}

void TriggerDetector::OnTriggerExit(loom::Collider* other) {
    if (PlayerController* player = Owner()) player->OnChildTriggerExitted(other);
}

LOOM_COMPONENT(TriggerDetector) {}

}  // namespace loomline
