// The standard analytics events: what a screen visit or a level's end carries, as the service receives
// it. Extra event data is a flat dictionary of string keys to simple values, passed through unchanged.
#pragma once

#include <cstdint>
#include <functional>
#include <map>
#include <string>
#include <string_view>
#include <variant>

namespace loom {

// What the service made of a send. The game never looks; tests and tools may.
enum class AnalyticsResult { Ok, InvalidData, WriteFailed };

using AnalyticsValue = std::variant<bool, std::int64_t, double, std::string>;
using AnalyticsEventData = std::map<std::string, AnalyticsValue, std::less<>>;

struct AnalyticsEvent {
    // The standard event names.
    static constexpr std::string_view kScreenVisit = "screen_visit";
    static constexpr std::string_view kLevelComplete = "level_complete";
    static constexpr std::string_view kLevelFail = "level_fail";

    std::string name;        // one of the standard names above
    std::string screenName;  // screen_visit only
    std::string levelName;   // level_complete and level_fail only
    AnalyticsEventData data;
    std::int64_t frame = 0;  // the frame it was sent in
    double time = 0;         // game time in seconds when it was sent
};

}  // namespace loom
