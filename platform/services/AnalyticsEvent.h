// An analytics event as a service receives it: the engine's standard events (a screen visit, a level's
// end) and the events of the outside services (publisher, progression, app events), told apart by
// `service`. Extra event data is a flat dictionary of string keys to simple values, passed through
// unchanged; its entries are recycled (RecyclingAllocator), so the data built for each event takes no
// heap block once a few events have gone by.
#pragma once

#include <cstdint>
#include <functional>
#include <map>
#include <string>
#include <string_view>
#include <variant>

#include "platform/core/RecyclingAllocator.h"

namespace loom {

// What the service made of a send. The game never looks; tests and tools may.
enum class AnalyticsResult { Ok, InvalidData, WriteFailed };

using AnalyticsValue = std::variant<bool, std::int64_t, double, std::string>;
using AnalyticsEventData = std::map<std::string, AnalyticsValue, std::less<>,
                                    RecyclingAllocator<std::pair<const std::string, AnalyticsValue>>>;

struct AnalyticsEvent {
    // The service of the engine's standard events; the outside services name their own.
    static constexpr std::string_view kStandardService = "standard";
    // The standard event names.
    static constexpr std::string_view kScreenVisit = "screen_visit";
    static constexpr std::string_view kLevelComplete = "level_complete";
    static constexpr std::string_view kLevelFail = "level_fail";

    std::string service{kStandardService};
    std::string name;        // the standard names above, or the service's own
    std::string id;          // given by the outbox when the event is kept for a collector; else empty
    std::string screenName;  // screen_visit only
    std::string levelName;   // the level as text, for events about a level
    AnalyticsEventData data;
    std::int64_t frame = 0;  // the frame it was sent in
    double time = 0;         // game time in seconds when it was sent
};

}  // namespace loom
