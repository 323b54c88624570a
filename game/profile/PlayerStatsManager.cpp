// PlayerStatsManager: statistics in the store.
#include "game/profile/PlayerStatsManager.h"

#include <cmath>
#include <limits>

#include "game/profile/StorageEventsManager.h"
#include "platform/math/Mathf.h"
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

int PlayerStatsManager::GetHighscore() { return Store().GetCount(kHighscoreKey); }

void PlayerStatsManager::UpdateIfHighscore(int nValue) {
    if (GetHighscore() >= nValue) return;
    Store().SetInt(kHighscoreKey, nValue);
    UpdateDebugInfo();
    StorageEventsManager::StorageHighscoreChanged();
}

// A stored value the game cannot play from (negative, or so high that the next level would overflow) is
// read as the nearest one it can; the store keeps what it holds until a win writes a new value.
int PlayerStatsManager::GetMaxFinishedLevel() {
    return loom::Mathf::Clamp(Store().GetInt(kMaxFinishedLevelKey, 0), 0, std::numeric_limits<int>::max() - 1);
}
void PlayerStatsManager::SetMaxFinishedLevel(int nVal) { Store().SetInt(kMaxFinishedLevelKey, nVal); }
int PlayerStatsManager::GetLastFinishedLevel() { return Store().GetCount(kLastFinishedLevelKey); }
void PlayerStatsManager::SetLastFinishedLevel(int nVal) { Store().SetInt(kLastFinishedLevelKey, nVal); }
int PlayerStatsManager::GetPlayedGamesCount() { return Store().GetCount(kPlayedGamesCountKey); }

void PlayerStatsManager::IncreasePlayedGamesCount() {
    Store().SetInt(kPlayedGamesCountKey, loom::Mathf::SaturatingAdd(GetPlayedGamesCount(), 1));
    StorageEventsManager::StoragePlayedGamesCountChanged();
}

float PlayerStatsManager::GetTotalPlayDuration() { return Store().GetCountFloat(kTotalPlayDurationKey); }

// The sum stays a finite number: a total at the float's limit stays there.
void PlayerStatsManager::IncreaseTotalPlayDuration(float fValue) {
    float total = GetTotalPlayDuration() + (std::isfinite(fValue) ? fValue : 0.0f);
    if (!std::isfinite(total)) total = std::copysign(std::numeric_limits<float>::max(), total);
    Store().SetFloat(kTotalPlayDurationKey, total);
}

LOOM_COMPONENT(PlayerStatsManager) {}

}  // namespace loomline
