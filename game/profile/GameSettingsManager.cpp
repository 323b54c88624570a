// GameSettingsManager: the switches in the store.
#include "game/profile/GameSettingsManager.h"

#include "platform/storage/KeyValueStore.h"
#include "platform/data/Reflect.h"

namespace loomline {

namespace {
// Reads and writes the player's switches straight through the key-value store, with this default
// standing in for a switch that was never written. The setters share WriteSwitch, which reports
// whether the value changed, and that decides whether an event is raised.
constexpr int kOnByDefault = 1;
}

void GameSettingsManager::Awake() { Instance = this; }

void GameSettingsManager::OnDestroy() {
    // Leaves Instance alone if another manager has taken it over since.
    if (Instance == this) Instance = nullptr;
}

int GameSettingsManager::GetMusicIsEnabled() const {
    return loom::KeyValueStore::Main().GetInt(kMusicEnabledKey, kOnByDefault);
}

int GameSettingsManager::GetSoundFxIsEnabled() const {
    return loom::KeyValueStore::Main().GetInt(kSfxEnabledKey, kOnByDefault);
}

int GameSettingsManager::GetVibrationIsEnabled() const {
    return loom::KeyValueStore::Main().GetInt(kVibrationEnabledKey, kOnByDefault);
}

bool GameSettingsManager::WriteSwitch(const char* key, int nEnabled) {
    loom::KeyValueStore& store = loom::KeyValueStore::Main();
    // A missing key reads as 1, so setting 1 on a fresh store writes nothing. The comparison is
    // exact: going from 1 to 2 counts as a change though both mean on.
    if (store.GetInt(key, kOnByDefault) == nEnabled) return false;
    store.SetInt(key, nEnabled);
    return true;
}

void GameSettingsManager::SetMusicIsEnabled(int nEnabled) {
    // The store is written before the event, so listeners already read the new value.
    if (WriteSwitch(kMusicEnabledKey, nEnabled)) OnMusicActivationChanged.Raise();
}

void GameSettingsManager::SetSoundFxIsEnabled(int nEnabled) {
    if (WriteSwitch(kSfxEnabledKey, nEnabled)) OnSfxActivationChanged.Raise();
}

void GameSettingsManager::SetVibrationIsEnabled(int nEnabled) { WriteSwitch(kVibrationEnabledKey, nEnabled); }

LOOM_COMPONENT(GameSettingsManager) {}

}  // namespace loomline
