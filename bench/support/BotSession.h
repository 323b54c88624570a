// BotSession: the game scene as the headless shape runs it, with the bot as its only input and a store in
// memory, for the player benchmarks. It differs from the tests' GameRun in what it times: the bot's own
// input step is clocked apart from the rest of the frame, so a figure can be given with and without the
// bot; and a frame-phase probe can be installed to split a frame by engine phase.
#pragma once

#include <time.h>

#include <algorithm>
#include <chrono>
#include <memory>
#include <vector>

#include "game/bot/Bot.h"
#include "game/flow/GameMotor.h"
#include "game/flow/GameSession.h"
#include "game/player/PlayerController.h"
#include "platform/core/EngineSystem.h"
#include "tests/support/GameRun.h"

namespace loomline::bench {

using Clock = std::chrono::steady_clock;

inline double MicrosBetween(Clock::time_point a, Clock::time_point b) {
    return std::chrono::duration<double, std::micro>(b - a).count();
}

// This thread's CPU time in microseconds: what a frame costs, without the time the shared machine gave
// to other programs while it ran.
inline double ThreadMicros() {
    timespec t{};
    clock_gettime(CLOCK_THREAD_CPUTIME_ID, &t);
    return static_cast<double>(t.tv_sec) * 1e6 + static_cast<double>(t.tv_nsec) / 1e3;
}

// The value below which a share q (0..1) of the samples lie; sorts them.
inline double Percentile(std::vector<double>& samples, double q) {
    if (samples.empty()) return 0;
    std::sort(samples.begin(), samples.end());
    const auto at = static_cast<std::size_t>(q * static_cast<double>(samples.size() - 1) + 0.5);
    return samples[std::min(at, samples.size() - 1)];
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
    // The character is running: the level is being played and the bot's first touch has started her.
    static bool Playing() {
        return GameMotor::Instance && GameMotor::Instance->IsPlaying() && PlayerController::Instance &&
               PlayerController::Instance->isGameStarted;
    }
    loom::Scene& scene() { return session_->scene(); }
    loom::Engine& engine() { return session_->engine(); }
    void AddSystem(loom::EngineSystem* system) { session_->AddSystem(system); }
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
