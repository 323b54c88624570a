// LevelController: the once-only level endings and the completion's stored keys.
#include "game/flow/LevelController.h"

#include "game/flow/GameMotor.h"
#include "platform/core/Log.h"
#include "platform/storage/KeyValueStore.h"
#include "platform/data/Reflect.h"

namespace loomline {

void LevelController::OnEnable() {
    motor_ = GameMotor::Instance;
    if (motor_) subscriptions_ += motor_->OnPrepareNewGame.Add(this, &LevelController::OnPrepareNewGame);
}

void LevelController::OnDisable() {
    subscriptions_.Clear();
    motor_ = nullptr;
}

void LevelController::OnPrepareNewGame(bool) { isLevelEnded = false; }

void LevelController::FailLevel() {
    if (isLevelEnded) return;
    isLevelEnded = true;
    loom::Log::Info("<color='purple'>LevelEventsManager OnLevelFailed</color>");
    OnLevelFailed.Raise();
}

// The stored keys change before any completion handler runs: the next build advances past this level's
// template, and the next level takes its own seed.
void LevelController::CompleteLevel() {
    if (isLevelEnded) return;
    loom::KeyValueStore& store = loom::KeyValueStore::Main();
    store.DeleteKey("lastLevelNotCompleted");
    store.SetInt("seed", 0);
    isLevelEnded = true;
    loom::Log::Info("<color='purple'>LevelEventsManager OnLevelCompleted</color>");
    OnLevelCompleted.Raise();
}

LOOM_COMPONENT(LevelController) {}

}  // namespace loomline
