// LevelData: per-run values and the statistics written at the end of a run.
#include "game/flow/LevelData.h"

#include "game/flow/GameMotor.h"
#include "game/profile/InventoryManager.h"
#include "game/profile/PlayerStatsManager.h"
#include "platform/core/Log.h"
#include "platform/core/Time.h"
#include "platform/math/Mathf.h"
#include "platform/data/Reflect.h"

namespace loomline {

using loom::Log;

void LevelData::Awake() { ResetValues(true); }

void LevelData::OnEnable() {
    motor_ = GameMotor::Instance;
    if (!motor_) return;
    subscriptions_ += motor_->OnPrepareNewGame.Add(this, &LevelData::OnPrepareNewGame);
    subscriptions_ += motor_->OnFinishGame.Add(this, &LevelData::OnFinishGame);
}

void LevelData::OnDisable() {
    subscriptions_.Clear();
    motor_ = nullptr;
}

// The run's duration is the time spent playing: paused, finished and preparing frames do not count.
void LevelData::Update() {
    if (GameMotor* motor = motor_.get(); motor && motor->IsPlaying()) fRunDuration += loom::Time::deltaTime();
}

void LevelData::ResetValues(bool bIncreaseLevel) {
    nScore = 0;
    fRunDuration = 0.0f;
    if (bIncreaseLevel) nLevelNumber = PlayerStatsManager::GetMaxFinishedLevel() + 1;
}

void LevelData::OnPrepareNewGame(bool bIsRematch) { ResetValues(!bIsRematch); }

void LevelData::OnFinishGame(bool bWin) {
    if (bWin) {
        Log::Infof("UpdatePlayerStats level:{}", nLevelNumber);
        UpdatePlayerStats();
    }
    PlayerStatsManager::IncreasePlayedGamesCount();
    Log::Infof("Total Play Duration: {}", PlayerStatsManager::GetTotalPlayDuration());
    PlayerStatsManager::IncreaseTotalPlayDuration(fRunDuration);
}

// Both stored levels become n, even when the stored highest was above it.
void LevelData::UpdatePlayerStats() {
    Log::Info("GameInstanceData: UpdatePlayerStats");
    int n = nLevelNumber;
    PlayerStatsManager::SetLastFinishedLevel(n);
    PlayerStatsManager::SetMaxFinishedLevel(n);
    nLevelNumber = loom::Mathf::SaturatingAdd(n, 1);
    PlayerStatsManager::UpdateIfHighscore(nScore);
}

void LevelData::SaveEarningsOfCurrentInstance() {
    Log::Info("GameInstanceData: SaveEarningsOfCurrentInstance");
    InventoryManager::IncreaseCoinsCount(nCoins);
    InventoryManager::IncreaseGemsCount(nGems);
}

LOOM_COMPONENT(LevelData) {}

}  // namespace loomline
