// Names of the game states, as the log prints them.
#include "game/flow/GameState.h"

#include <array>
#include "platform/data/Reflect.h"

namespace loomline {

// Turns a state into its log name and registers the state names for reflection. The state's
// numeric value is the index, so kNames must follow the enum's order: 4 gives "PLAYING". Values
// outside the table give "UNKNOWN", negative ones too, as the cast makes them huge.
std::string_view ToString(GameState state) {
    static constexpr std::array<std::string_view, 13> kNames = {
        "NONE",     "INITIALIZING", "INITIALIZED",      "PREPARING_NEW_GAME", "PLAYING",
        "PLAYING_TUTORIAL", "PAUSED", "FINISHED_WAITING_USER_ACTION", "FINISHED", "RESUMING",
        "REVIVEING", "READY_TO_RUN", "STARTING_TO_RUN",
    };
    auto i = static_cast<std::size_t>(state);
    return i < kNames.size() ? kNames[i] : std::string_view("UNKNOWN");
}

LOOM_ENUM(GameState, NONE, INITIALIZING, INITIALIZED, PREPARING_NEW_GAME, PLAYING, PLAYING_TUTORIAL, PAUSED,
          FINISHED_WAITING_USER_ACTION, FINISHED, RESUMING, REVIVEING, READY_TO_RUN, STARTING_TO_RUN)

}  // namespace loomline
