// SideCharacterAnimator: waiting, and a cheer after a random delay.
#include "game/level/SideCharacterAnimator.h"

#include "game/flow/GameMotor.h"
#include "game/flow/LevelController.h"
#include "game/flow/LevelManager.h"
#include "platform/core/Random.h"
#include "platform/data/Reflect.h"

namespace loomline {

// While enabled, the hub's podium event starts a coroutine that ends in the cheer trigger, and the
// motor's new-game event undoes it. If either source is null at enabling, only the other is heard.
void SideCharacterAnimator::OnEnable() {
    hub_ = LevelManager::Hub();
    if (hub_) subscriptions_ += hub_->OnPlayerAtPodiumWhenLevelFinished.Add(this, &SideCharacterAnimator::PlayAnimation);
    motor_ = GameMotor::Instance;
    if (motor_) subscriptions_ += motor_->OnPrepareNewGame.Add(this, &SideCharacterAnimator::OnPrepareNewGame);
}

void SideCharacterAnimator::OnDisable() {
    subscriptions_.Clear();
    hub_ = nullptr;
    motor_ = nullptr;
}

void SideCharacterAnimator::OnPrepareNewGame(bool) {
    // Must come with the return to waiting: a cheer still in its delay would otherwise set the
    // trigger during the new game.
    StopAllCoroutines();
    if (loom::Animator* a = animator.get()) a->Play(waitName, kBaseLayer);
}

void SideCharacterAnimator::PlayAnimation() { StartCoroutine(WaitThenCheer()); }

loom::Coroutine SideCharacterAnimator::WaitThenCheer() {
    co_await loom::WaitForSeconds{loom::Random::Range(0.0f, 1.0f)};
    // Looked up after the wait, because the animator may be gone by then.
    if (loom::Animator* a = animator.get()) a->SetTrigger(startName);
}

LOOM_COMPONENT(SideCharacterAnimator) { r.Field("animator", &SideCharacterAnimator::animator); }

}  // namespace loomline
