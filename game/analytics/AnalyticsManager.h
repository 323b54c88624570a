// AnalyticsManager: the game's switchable layer over the standard analytics events (screen visits, a
// level completed or failed). One operation per event; each forwards when the scene's manager has its
// switch on and does nothing otherwise, including when the scene holds no manager. Levels travel as
// their decimal text. The outcome of a send is not examined.
//
// Single instance (AnalyticsManager::Instance, set in Awake); the operations are class-wide.
#pragma once

#include "game/analytics/AnalyticsScreenName.h"
#include "platform/core/EngineContext.h"
#include "platform/core/Component.h"
#include "platform/services/AnalyticsEvent.h"

namespace loomline {

class AnalyticsManager : public loom::Component {
public:
    static inline loom::PerContext<AnalyticsManager*> Instance;

    void Awake() override;
    void OnDestroy() override;

    static void ScreenVisit(AnalyticsScreenName screenName, const loom::AnalyticsEventData* eventData = nullptr);
    static void LevelComplete(int nLevel, const loom::AnalyticsEventData* eventData = nullptr);
    static void LevelFail(int nLevel, const loom::AnalyticsEventData* eventData = nullptr);

    static bool IsEnabled();

    // Set in the scene data; false when not set.
    bool bIsEnabled = false;
};

}  // namespace loomline
