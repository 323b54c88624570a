// TriggerDetector: forwards the contact child's trigger callbacks to the character.
#include "game/player/TriggerDetector.h"

#include "game/player/PlayerController.h"
#include "platform/data/Reflect.h"

namespace loomline {

void TriggerDetector::OnTriggerEnter(loom::Collider* other) {
    if (PlayerController::Instance) PlayerController::Instance->OnChildTriggerEntered(other);
}

void TriggerDetector::OnTriggerExit(loom::Collider* other) {
    if (PlayerController::Instance) PlayerController::Instance->OnChildTriggerExitted(other);
}

LOOM_COMPONENT(TriggerDetector) {}

}  // namespace loomline
