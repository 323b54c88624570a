// ProgressWatch: a bot's session that has stopped getting anywhere. The bot presses, waits and presses
// again for ever, so a game that cannot finish a run (a level whose character never moves, a finish
// screen that never lets go, a scene with no game in it) would spin without end. The watch notes, once
// a frame, whether the game state changed or the character moved forward; when neither has happened for
// kLongest seconds of game time, the session is stuck and says so in one line.
#pragma once

#include <string>

namespace loomline::app {

class ProgressWatch {
public:
    // Longer than any level, its finish and its screens take together.
    static constexpr double kLongest = 180.0;

    // One frame of `seconds` of game time has passed; true once the session is stuck.
    bool Stalled(double seconds);
    // The one line that says where it stopped.
    std::string Why() const;

private:
    double still_ = 0;  // seconds since the last change
    int state_ = -1;    // the game state last seen, -1 with no state machine
    float z_ = 0;       // the furthest the character has walked in this state
    bool hasPlayer_ = false;
};

}  // namespace loomline::app
