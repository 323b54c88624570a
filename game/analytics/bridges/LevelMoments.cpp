// LevelMoments: subscribing the three moments, reading the level and the dress.
#include "game/analytics/bridges/LevelMoments.h"

#include "game/dress/DressManager.h"
#include "game/flow/LevelData.h"
#include "game/flow/LevelManager.h"
#include "game/player/InputController.h"

namespace loomline {

// Turns the run's events into the three virtual hooks and supplies the values they send. The
// game-start event is class-wide, so it is subscribed even without a hub; the other two need one
// at enable time.
void LevelMoments::OnEnable() {
    subscriptions_ += InputController::OnGameStarted->Add(this, &LevelMoments::StartGame);
    hub_ = LevelManager::Hub();
    if (LevelController* hub = hub_.get()) {
        subscriptions_ += hub->OnLevelFailed.Add(this, &LevelMoments::LevelFailed);
        subscriptions_ += hub->OnLevelCompleted.Add(this, &LevelMoments::LevelCompleted);
    }
}

void LevelMoments::OnDisable() {
    subscriptions_.Clear();
    hub_ = nullptr;
}

int LevelMoments::LevelNumber() {
    const LevelManager* levels = LevelManager::Instance;
    return levels && levels->datas ? levels->datas->nLevelNumber : 0;
}

// An amount of 0.625 gives 62.5. Without a dress manager the result is empty rather than 0.
std::optional<float> LevelMoments::DressPercent() {
    if (!DressManager::Instance) return std::nullopt;
    return DressManager::Instance->DressAmount * 100.0f;
}

}  // namespace loomline
