// StorageEventsManager: announces that a stored statistic changed, one log line each. The announcements
// are class-wide so the profile stores can call them whether or not the scene holds the component.
//
// Single instance (StorageEventsManager::Instance, set in Awake).
#pragma once

#include "platform/core/EngineContext.h"
#include "platform/core/Component.h"

namespace loomline {

class StorageEventsManager : public loom::Component {
public:
    static inline loom::PerContext<StorageEventsManager*> Instance;

    void Awake() override;
    void OnDestroy() override;

    static void StorageHighscoreChanged();
    static void StorageGemsCountChanged();
    static void StoragePlayedGamesCountChanged();
};

}  // namespace loomline
