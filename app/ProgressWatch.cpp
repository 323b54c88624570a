// The game state and the character's forward position, read once a frame.
#include "app/ProgressWatch.h"

#include <fmt/format.h>

#include "game/flow/GameMotor.h"
#include "game/player/PlayerController.h"
#include "platform/core/Transform.h"

namespace loomline::app {

// Stalled adds up game time while the state, the character's presence and its forward position
// stay as last noted, and Why words its report from those same notes, so the z it prints is the
// last one noted, not the current one.
bool ProgressWatch::Stalled(double seconds) {
    constexpr float kForward = 0.05f;  // a step worth counting, above any jitter in place
    const int state = GameMotor::Instance ? static_cast<int>(GameMotor::Instance->gameState) : -1;
    PlayerController* player = PlayerController::Instance;
    const bool hasPlayer = player != nullptr;
    const float z = hasPlayer ? player->transform()->position().z : 0.0f;
    // z_ changes only here, so slow steps add up: at 0.02 a frame from z_ = 0, the third frame
    // reaches 0.06 and restarts the count. Walking backward does not.
    if (state != state_ || hasPlayer != hasPlayer_ || (hasPlayer && z > z_ + kForward)) {
        state_ = state;
        hasPlayer_ = hasPlayer;
        z_ = z;
        still_ = 0;
        return false;
    }
    still_ += seconds;
    return still_ >= kLongest;
}

std::string ProgressWatch::Why() const {
    const std::string state = state_ < 0 ? std::string("no game state machine")
                                         : "state " + std::string(ToString(static_cast<GameState>(state_)));
    const std::string where = hasPlayer_ ? fmt::format(", the character at z = {:.1f}", z_) : ", no character";
    return fmt::format("loomline: the game has made no progress for {:.0f} s of game time ({}{}); the bot's session is given up",
                       kLongest, state, where);
}

}  // namespace loomline::app
