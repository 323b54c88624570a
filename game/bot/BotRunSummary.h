// BotRunSummary: what the bot reports when a run finishes, and its one-line form.
#pragma once

#include <string>

namespace loomline {

struct BotRunSummary {
    int run = 0;                // 1 for the bot's first finished run
    int level = 0;              // the level number played
    std::string levelTemplate;  // the level template's name
    bool won = false;
    int diamonds = 0;           // collected in the run, before the multiplier
    int multiplier = 0;         // of the finish step; 0 when the run failed
    float dressAmount = 0;      // at the end of the run
    float duration = 0;         // seconds from the first touch to the end of the run

    // "run 3: level 3, template Level03, win, diamonds 5, multiplier 6, dress 1.12, 41.3 s"
    std::string Line() const;
};

}  // namespace loomline
