// PlayerStatsManager: statistics in the store.
#include "game/profile/PlayerStatsManager.h"

#include "game/profile/StorageEventsManager.h"
#include "platform/storage/KeyValueStore.h"
#include "platform/data/Reflect.h"

namespace loomline {

namespace {
loom::KeyValueStore& Store() { return loom::KeyValueStore::Main(); }
}  // namespace

void PlayerStatsManager::Awake() { Instance = this; }
void PlayerStatsManager::Start() { UpdateDebugInfo(); }

void PlayerStatsManager::OnDestroy() {
    if (Instance == this) Instance = nullptr;
}

void PlayerStatsManager::UpdateDebugInfo() {
    if (!Instance) return;
    Instance->nHighscore = GetHighscore();
    Instance->nMaxFinishedLevel = GetMaxFinishedLevel();
    Instance->nLastFinishedLevel = GetLastFinishedLevel();
}

int PlayerStatsManager::GetHighscore() { return Store().GetInt(kHighscoreKey, 0); }

void PlayerStatsManager::UpdateIfHighscore(int nValue) {
    if (GetHighscore() >= nValue) return;
    Store().SetInt(kHighscoreKey, nValue);
    UpdateDebugInfo();
    StorageEventsManager::StorageHighscoreChanged();
}

int PlayerStatsManager::GetMaxFinishedLevel() { return Store().GetInt(kMaxFinishedLevelKey, 0); }
void PlayerStatsManager::SetMaxFinishedLevel(int nVal) { Store().SetInt(kMaxFinishedLevelKey, nVal); }
int PlayerStatsManager::GetLastFinishedLevel() { return Store().GetInt(kLastFinishedLevelKey, 0); }
void PlayerStatsManager::SetLastFinishedLevel(int nVal) { Store().SetInt(kLastFinishedLevelKey, nVal); }
int PlayerStatsManager::GetPlayedGamesCount() { return Store().GetInt(kPlayedGamesCountKey, 0); }

void PlayerStatsManager::IncreasePlayedGamesCount() {
    Store().SetInt(kPlayedGamesCountKey, GetPlayedGamesCount() + 1);
    StorageEventsManager::StoragePlayedGamesCountChanged();
}

float PlayerStatsManager::GetTotalPlayDuration() { return Store().GetFloat(kTotalPlayDurationKey, 0.0f); }

void PlayerStatsManager::IncreaseTotalPlayDuration(float fValue) {
    Store().SetFloat(kTotalPlayDurationKey, GetTotalPlayDuration() + fValue);
}

LOOM_COMPONENT(PlayerStatsManager) {}

}  // namespace loomline
