// GameRun: the real game scene played headless in this process through the same GameSession as the
// program's headless shape — fixed 1/60 s frames, the game's systems and the store's commit, a save
// store in memory — with the bot as the only input. Tests read the bot's run summaries and the log
// record; the player bench keeps only the counts, so a long soak measures the game's own memory.
#pragma once

#include <memory>
#include <stdexcept>
#include <string>
#include <vector>

#include "game/bot/Bot.h"
#include "game/flow/GameSession.h"
#include "platform/core/Log.h"
#include "platform/services/AnalyticsSink.h"
#include "platform/services/HapticsBackend.h"
#include "platform/storage/MemoryKeyValueStore.h"

namespace loomline::testing {

// Whole runs vibrate nothing and report nowhere: no record grows, no file is written.
struct QuietHaptics final : loom::HapticsBackend {
    void PlayPreset(loom::HapticPreset, const loom::HapticOptions&) override {}
    void PlayContinuous(const loom::ContinuousHaptic&, const loom::HapticOptions&) override {}
    void StopContinuous(const loom::HapticOptions&) override {}
};
struct QuietAnalytics final : loom::AnalyticsSink {
    loom::AnalyticsResult Send(const loom::AnalyticsEvent&) override { return loom::AnalyticsResult::Ok; }
};

// A quiet session of the game scene in memory, for tests and benchmarks that drive their own input; on
// a fresh store, or on one the test filled beforehand (a player who has finished some levels).
inline std::unique_ptr<GameSession> QuietGameSession(QuietHaptics& haptics, QuietAnalytics& analytics,
                                                     loom::RuntimePlatform platform = loom::RuntimePlatform::Android,
                                                     std::unique_ptr<loom::KeyValueStore> store = nullptr) {
    GameSessionSetup setup;
    setup.platform = platform;
    setup.store = store ? std::move(store) : std::make_unique<loom::MemoryKeyValueStore>();
    setup.haptics = &haptics;
    setup.analytics = &analytics;
    auto session = std::make_unique<GameSession>(std::move(setup));
    std::string error;
    if (!session->Load(error)) throw std::runtime_error(error);
    return session;
}

class GameRun {
public:
    explicit GameRun(float skill = 1.0f, uint32_t botSeed = 1, bool keepSummaries = true)
        : bot_(skill,
               [this, keepSummaries](const BotRunSummary& s) {
                   ++finished;
                   wins += s.won ? 1 : 0;
                   if (keepSummaries) runs.push_back(s);
               },
               botSeed) {
        loom::Log::SetConsole(loom::Log::ConsoleMode::Silent);
        loom::Log::ClearRecord();
        session_ = QuietGameSession(haptics_, analytics_);
        session_->AddSystem(&bot_);
    }

    void Frame() { session_->Frame(); }
    // Plays until `count` runs have finished (or the frame budget is spent); returns whether they did.
    bool PlayRuns(std::size_t count, int maxFrames = 60 * 60 * 10 * 60) {
        for (int f = 0; f < maxFrames && runs.size() < count; ++f) session_->Frame();
        return runs.size() >= count;
    }
    loom::Scene& scene() { return session_->scene(); }
    GameSession& session() { return *session_; }

    std::vector<BotRunSummary> runs;  // with keepSummaries
    int finished = 0;
    int wins = 0;

private:
    // The backends and the bot outlive the session, which still runs them when it quits.
    QuietHaptics haptics_;
    QuietAnalytics analytics_;
    Bot bot_;
    std::unique_ptr<GameSession> session_;
};

}  // namespace loomline::testing
