// AnalyticsService: builds the events and hands them to the sink.
#include "platform/services/AnalyticsService.h"

#include "platform/core/EngineContext.h"
#include "platform/core/Time.h"
#include "platform/services/AnalyticsEventLog.h"

namespace loom {

namespace {
PerContext<AnalyticsSink*> gSink;      // each engine context's installed sink
PerContext<AnalyticsEventLog> gLocal;  // and its local record, used without one

// The names and the extra data are copied into the event, so the caller's views and `eventData`
// need only last for the call. A null `eventData` leaves the event's data as it was constructed.
AnalyticsEvent Stamped(std::string_view service, std::string_view name, const AnalyticsEventData* eventData) {
    AnalyticsEvent e;
    e.service = std::string(service);
    e.name = std::string(name);
    if (eventData) e.data = *eventData;
    e.frame = Time::frameCount();
    e.time = Time::timeAsDouble();
    return e;
}
}  // namespace

// Looked up again for every event, so a SetSink between two events redirects the second one. A
// null pointer selects this context's local log.
AnalyticsSink& AnalyticsService::Sink() {
    AnalyticsSink* sink = gSink;
    return sink ? *sink : *gLocal;
}

void AnalyticsService::SetSink(AnalyticsSink* sink) { gSink = sink; }

// Builds its event itself instead of calling Send below, because Send files its text under
// `levelName`; a visit fills `screenName` and sets no level.
AnalyticsResult AnalyticsService::ScreenVisit(std::string_view screenName, const AnalyticsEventData* eventData) {
    AnalyticsEvent e = Stamped(AnalyticsEvent::kStandardService, AnalyticsEvent::kScreenVisit, eventData);
    e.screenName = std::string(screenName);
    return Sink().Send(e);
}

AnalyticsResult AnalyticsService::LevelComplete(std::string_view levelName, const AnalyticsEventData* eventData) {
    return Send(AnalyticsEvent::kStandardService, AnalyticsEvent::kLevelComplete, levelName, eventData);
}

AnalyticsResult AnalyticsService::LevelFail(std::string_view levelName, const AnalyticsEventData* eventData) {
    return Send(AnalyticsEvent::kStandardService, AnalyticsEvent::kLevelFail, levelName, eventData);
}

// Every event except a screen visit passes through here, and the sink's result goes back to the
// caller unchanged.
AnalyticsResult AnalyticsService::Send(std::string_view service, std::string_view name, std::string_view levelName,
                                       const AnalyticsEventData* eventData) {
    AnalyticsEvent e = Stamped(service, name, eventData);
    e.levelName = std::string(levelName);
    return Sink().Send(e);
}

}  // namespace loom
