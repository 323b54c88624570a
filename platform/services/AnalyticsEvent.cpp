// Screen names as the standard events spell them.
#include "platform/services/AnalyticsEvent.h"

#include <array>

#include "platform/data/Reflect.h"

namespace loom {

namespace {
// Converts screen names both ways through one table whose index is the enum's numeric value, so
// the order here must follow the enum's.
constexpr std::array<std::string_view, 5> kScreenNames = {"None", "MainMenu", "Settings", "Lose", "Win"};
}

// A value outside the table gives "None".
std::string_view ToString(AnalyticsScreenName name) {
    auto i = static_cast<std::size_t>(name);
    return i < kScreenNames.size() ? kScreenNames[i] : std::string_view("None");
}

// The match is exact and case-sensitive: "Win" is found, "win" gives nullopt.
std::optional<AnalyticsScreenName> AnalyticsScreenNameFromString(std::string_view text) {
    for (std::size_t i = 0; i < kScreenNames.size(); ++i)
        if (kScreenNames[i] == text) return static_cast<AnalyticsScreenName>(i);
    return std::nullopt;
}

LOOM_ENUM(AnalyticsScreenName, None, MainMenu, Settings, Lose, Win)

}  // namespace loom
