// AnalyticsScreenName: the screen names as the events spell them, and their names in data files.
#include "game/analytics/AnalyticsScreenName.h"

#include <array>

#include "platform/data/Reflect.h"

namespace loomline {

namespace {
constexpr std::array<std::string_view, 5> kScreenNames = {"None", "MainMenu", "Settings", "Lose", "Win"};
}

std::string_view ToString(AnalyticsScreenName name) {
    const auto i = static_cast<std::size_t>(name);
    return i < kScreenNames.size() ? kScreenNames[i] : kScreenNames[0];
}

LOOM_ENUM(AnalyticsScreenName, None, MainMenu, Settings, Lose, Win)

}  // namespace loomline
