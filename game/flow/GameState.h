// The states of one run of the game. The numbers are part of the saved and inspected form and never
// change; the order is not the order of a run (GameMotor drives that). REVIVEING keeps the spelling the
// log lines have always used.
#pragma once

#include <cstdint>
#include <string_view>

namespace loomline {

enum class GameState : std::int32_t {
    NONE = 0,
    INITIALIZING = 1,
    INITIALIZED = 2,
    PREPARING_NEW_GAME = 3,
    PLAYING = 4,
    PLAYING_TUTORIAL = 5,
    PAUSED = 6,
    FINISHED_WAITING_USER_ACTION = 7,
    FINISHED = 8,
    RESUMING = 9,
    REVIVEING = 10,
    READY_TO_RUN = 11,
    STARTING_TO_RUN = 12,
};

// The enumerator's name as the log prints it.
std::string_view ToString(GameState state);

}  // namespace loomline
