// BotSession: the game scene as the headless shape runs it, with the bot as its only input and a store in
// memory, for the player benchmarks. It differs from the tests' GameRun in what it times: the bot's own
// input step is clocked apart from the rest of the frame, so a figure can be given with and without the
// bot; and a frame-phase probe can be installed to split a frame by engine phase.
#pragma once

#include <chrono>
#include <memory>

#include "game/bot/Bot.h"
#include "game/flow/GameSession.h"
#include "platform/core/EngineSystem.h"
#include "tests/support/GameRun.h"

namespace loomline::bench {

using Clock = std::chrono::steady_clock;

inline double MicrosBetween(Clock::time_point a, Clock::time_point b) {
    return std::chrono::duration<double, std::micro>(b - a).count();
}

class BotSession {
public:
    explicit BotSession(float skill = 1.0f, uint32_t botSeed = 1)
        : bot_(skill, [this](const BotRunSummary& s) { ++finished, wins += s.won ? 1 : 0; }, botSeed), clock_(bot_) {
        loom::Log::SetConsole(loom::Log::ConsoleMode::Silent);
        loom::Log::ClearRecord();
        session_ = testing::QuietGameSession(haptics_, analytics_);
        session_->AddSystem(&clock_);
    }

    void Frame() { session_->Frame(); }
    loom::Scene& scene() { return session_->scene(); }
    loom::Engine& engine() { return session_->engine(); }
    // The bot's time in the last frame, in microseconds.
    double lastBotMicros() const { return clock_.micros; }

    int finished = 0;
    int wins = 0;

private:
    // Runs the bot in its place in the frame and clocks it.
    struct BotClock final : loom::EngineSystem {
        explicit BotClock(Bot& b) : bot(b) {}
        void PollInput() override {
            const auto t0 = Clock::now();
            bot.PollInput();
            micros = MicrosBetween(t0, Clock::now());
        }
        Bot& bot;
        double micros = 0;
    };

    testing::QuietHaptics haptics_;
    testing::QuietAnalytics analytics_;
    Bot bot_;
    BotClock clock_;
    std::unique_ptr<GameSession> session_;
};

}  // namespace loomline::bench
