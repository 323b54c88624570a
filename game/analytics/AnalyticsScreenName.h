// AnalyticsScreenName: the game's screens as the screen-visit event names them ("MainMenu", "Settings",
// "Lose", "Win"; "None" for a view that reports no visit). The engine's analytics service takes the name
// as text; which screens exist is the game's business.
#pragma once

#include <string_view>

namespace loomline {

enum class AnalyticsScreenName { None, MainMenu, Settings, Lose, Win };

// The name the event carries; a value outside the list reads as "None".
std::string_view ToString(AnalyticsScreenName name);

}  // namespace loomline
