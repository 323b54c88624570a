// BotRunSummary: the run summary line.
#include "game/bot/BotRunSummary.h"

#include <fmt/format.h>

namespace loomline {

// Formats a finished run as one line of text, dress rounded to two decimals and duration to tenths
// of a second.
std::string BotRunSummary::Line() const {
    return fmt::format("run {}: level {}, template {}, {}, diamonds {}, multiplier {}, dress {:.2f}, {:.1f} s", run,
                       level, levelTemplate, won ? "win" : "fail", diamonds, multiplier, dressAmount, duration);
}

}  // namespace loomline
