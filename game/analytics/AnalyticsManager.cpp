// AnalyticsManager: the switch in front of the standard events.
#include "game/analytics/AnalyticsManager.h"

#include <string>

#include "platform/data/Reflect.h"
#include "platform/services/AnalyticsService.h"

namespace loomline {

// Forwards screen visits and level results to AnalyticsService while the instance published by
// Awake has bIsEnabled set; without such an instance, events are dropped silently.
void AnalyticsManager::Awake() { Instance = this; }

void AnalyticsManager::OnDestroy() {
    // A newer manager may have taken over Instance in its Awake, and destroying the older one must
    // not clear that pointer.
    if (Instance == this) Instance = nullptr;
}

bool AnalyticsManager::IsEnabled() { return Instance && Instance->bIsEnabled; }

void AnalyticsManager::ScreenVisit(AnalyticsScreenName screenName, const loom::AnalyticsEventData* eventData) {
    if (!IsEnabled()) return;
    loom::AnalyticsService::ScreenVisit(ToString(screenName), eventData);
}

void AnalyticsManager::LevelComplete(int nLevel, const loom::AnalyticsEventData* eventData) {
    // Tested before the conversion, so a disabled manager builds no string.
    if (!IsEnabled()) return;
    loom::AnalyticsService::LevelComplete(std::to_string(nLevel), eventData);
}

void AnalyticsManager::LevelFail(int nLevel, const loom::AnalyticsEventData* eventData) {
    if (!IsEnabled()) return;
    // The level goes out as decimal text: 12 becomes "12".
    loom::AnalyticsService::LevelFail(std::to_string(nLevel), eventData);
}

LOOM_COMPONENT(AnalyticsManager) { r.Field("bIsEnabled", &AnalyticsManager::bIsEnabled); }

}  // namespace loomline
