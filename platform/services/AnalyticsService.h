// The engine's standard analytics events: screen visits and a level's completion or failure. Each call
// builds the event (stamped with the frame and game time) and hands it to the installed sink; with none
// installed, events go to the local event log in the data folder (AnalyticsEventLog). The outside
// services (PublisherAnalytics, ProgressionAnalytics, AppEvents) send theirs through the same sink.
#pragma once

#include <string_view>

#include "platform/services/AnalyticsEvent.h"

namespace loom {

class AnalyticsSink;

class AnalyticsService {
public:
    static AnalyticsResult ScreenVisit(std::string_view screenName, const AnalyticsEventData* eventData = nullptr);
    static AnalyticsResult LevelComplete(std::string_view levelName, const AnalyticsEventData* eventData = nullptr);
    static AnalyticsResult LevelFail(std::string_view levelName, const AnalyticsEventData* eventData = nullptr);

    // Any service's event: `name` about the level `levelName` (may be empty), stamped and sent.
    static AnalyticsResult Send(std::string_view service, std::string_view name, std::string_view levelName,
                                const AnalyticsEventData* eventData = nullptr);

    static AnalyticsSink& Sink();
    // Not owned; the caller keeps it alive while it is set. nullptr goes back to the local event log.
    static void SetSink(AnalyticsSink* sink);
};

}  // namespace loom
