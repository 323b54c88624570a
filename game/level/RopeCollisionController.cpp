// RopeCollisionController: the delayed switch-off of a rope piece's collider.
#include "game/level/RopeCollisionController.h"

#include "platform/core/GameObject.h"
#include "platform/data/Reflect.h"
#include "platform/physics/Collider.h"

namespace loomline {

// Leaving view starts a timed coroutine that disables the cached collider, and its handle lets a
// later exit replace the pending wait.
void RopeCollisionController::Start() { collider = GetComponent<loom::Collider>(); }

// Back from the pool (its wait was stopped with its object): whatever the last level switched off.
void RopeCollisionController::OnEnable() {
    colliderDisabler = {};
    if (loom::Collider* c = collider.get()) c->setEnabled(true);
}

void RopeCollisionController::OnBecameInvisible() {
    if (colliderDisabler) StopCoroutine(colliderDisabler);
    colliderDisabler = StartCoroutine(WaitThenDisableCollider());
}

loom::Coroutine RopeCollisionController::WaitThenDisableCollider() {
    co_await loom::WaitForSeconds{kDisableDelay};
    if (loom::Collider* c = collider.get()) c->setEnabled(false);
    // Clears the handle once the wait is over, so a later exit does not try to stop a finished
    // coroutine.
    colliderDisabler = {};
}

LOOM_COMPONENT(RopeCollisionController) {}

}  // namespace loomline
