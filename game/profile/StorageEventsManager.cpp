// StorageEventsManager: the announcement lines.
#include "game/profile/StorageEventsManager.h"

#include "platform/core/Log.h"
#include "platform/data/Reflect.h"

namespace loomline {

// Each announcement is one fixed log line, with no value passed along, so the log tells that a
// number changed but not its new amount. Instance follows the last component to wake.
void StorageEventsManager::Awake() { Instance = this; }

// Only the component that Instance names clears it, so an older duplicate going away leaves the
// newer one registered.
void StorageEventsManager::OnDestroy() {
    if (Instance == this) Instance = nullptr;
}

void StorageEventsManager::StorageHighscoreChanged() {
    loom::Log::Info("<color='blue'>StorageHighscoreChanged</color>");
}

void StorageEventsManager::StorageGemsCountChanged() {
    loom::Log::Info("<color='blue'>StorageGemsCountChanged</color>");
}

void StorageEventsManager::StoragePlayedGamesCountChanged() {
    loom::Log::Info("<color='blue'>StoragePlayedGamesCountChanged</color>");
}

LOOM_COMPONENT(StorageEventsManager) {}

}  // namespace loomline
