// BotRandom: the bot's own small generator. The bot never draws from the game's global generator,
// which the game re-seeds per level: a bot that did would change the levels it plays.
#pragma once

#include <cmath>
#include <cstdint>

namespace loomline {

class BotRandom {
public:
    explicit BotRandom(uint32_t seed = 1) : state_(seed ? seed : 0x9E3779B9u) {}

    uint32_t Next() {
        state_ ^= state_ << 13;
        state_ ^= state_ >> 17;
        state_ ^= state_ << 5;
        return state_;
    }
    // Uniform in [0, 1).
    float Value() { return static_cast<float>(Next() >> 8) * (1.0f / 16777216.0f); }
    bool Chance(float p) { return Value() < p; }
    // Roughly normal, mean 0, standard deviation 1 (sum of four uniforms).
    float Gaussian() { return (Value() + Value() + Value() + Value() - 2.0f) * 1.7320508f; }

private:
    uint32_t state_;
};

}  // namespace loomline
