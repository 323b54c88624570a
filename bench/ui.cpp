// The interface against the 60 Hz frame budget (16.67 ms): the UI's share of a frame on the play screen
// with its texts (score, levels, diamond total) and its bar changing every frame — touch routing, view
// steps and the layout of every canvas into its quads — which must allocate nothing; and the entry
// scene's background load of the game scene until its activation may be allowed (progress 0.9).
#include <benchmark/benchmark.h>

#include <chrono>
#include <memory>

#include "bench/AllocationCounter.h"
#include "game/flow/GameMotor.h"
#include "game/ui/UIManager.h"
#include "game/ui/ViewPlayController.h"
#include "platform/core/Log.h"
#include "platform/core/Time.h"
#include "platform/data/AssetDatabase.h"
#include "platform/data/SceneManager.h"
#include "platform/storage/MemoryKeyValueStore.h"
#include "tests/support/GameRun.h"

namespace loomline {
namespace {

constexpr double kFrameBudgetUs = 16666.7;

void PlayScreenUIFrameWithChangingTexts(benchmark::State& state) {
    loom::Log::SetConsole(loom::Log::ConsoleMode::Silent);
    testing::QuietHaptics haptics;
    testing::QuietAnalytics analytics;
    auto session = testing::QuietGameSession(haptics, analytics);
    for (int i = 0; i < 30; ++i) session->Frame();  // the play screen fully shown
    auto* play = UIManager::Instance->viewPlay->gameObject()->GetComponent<ViewPlayController>();
    loom::UISystem& ui = session->systems().ui();
    long long n = 0;
    // Warm: every string and list at the longest it will be.
    play->textScore->SetNumber(999999);
    play->diamondText->SetNumber(9999);
    play->textLevelFrom->SetNumber(99);
    play->textLevelTo->SetNumber(100);
    for (int i = 0; i < 10; ++i) ui.Render();
    const long long before = loom::bench::gAllocations.load();
    const auto start = std::chrono::steady_clock::now();
    for (auto _ : state) {
        ++n;
        play->textScore->SetNumber(100000 + n % 900000);
        play->textLevelFrom->SetNumber(n % 100);
        play->textLevelTo->SetNumber(n % 100 + 1);
        play->diamondText->SetNumber(n % 10000);
        play->sliderLevelProgress->SetValue(static_cast<float>(n % 100) / 100.0f * play->sliderLevelProgress->maxValue);
        ui.AfterInput();
        ui.Animate();
        ui.Render();
    }
    const double us = std::chrono::duration<double, std::micro>(std::chrono::steady_clock::now() - start).count();
    const double iters = static_cast<double>(state.iterations());
    state.counters["allocs_per_frame"] = static_cast<double>(loom::bench::gAllocations.load() - before) / iters;
    state.counters["frame_budget_fraction"] = us / iters / kFrameBudgetUs;
}
BENCHMARK(PlayScreenUIFrameWithChangingTexts)->Unit(benchmark::kMicrosecond);

// From the entry scene's first frame to the frame its load reaches 0.9: the game scene's file and every
// asset it names read over those frames, while the logo fades. Counted in frames and in wall time.
void EntrySceneLoadUntilActivationIsAllowed(benchmark::State& state) {
    loom::Log::SetConsole(loom::Log::ConsoleMode::Silent);
    double frames = 0;
    for (auto _ : state) {
        state.PauseTiming();
        {
            // A fresh asset database each time, so the assets are really read again.
            loom::AssetDatabase::SetMain(std::make_unique<loom::AssetDatabase>(loom::AssetDatabase::DefaultRoot()));
            testing::QuietHaptics haptics;
            testing::QuietAnalytics analytics;
            GameSessionSetup setup;
            setup.store = std::make_unique<loom::MemoryKeyValueStore>();
            setup.haptics = &haptics;
            setup.analytics = &analytics;
            setup.scene = "scenes/Entry.json";
            GameSession session(std::move(setup));
            std::string error;
            if (!session.Load(error)) {
                state.SkipWithError(error.c_str());
                return;
            }
            state.ResumeTiming();
            int f = 0;
            for (; f < 1000; ++f) {
                session.Frame();
                const loom::AsyncSceneLoad* load = loom::SceneManager::Current();
                if (load && load->progress() >= 0.9f) break;
            }
            frames += f + 1;
            state.PauseTiming();
        }
        state.ResumeTiming();
    }
    state.counters["frames"] = frames / static_cast<double>(state.iterations());
}
BENCHMARK(EntrySceneLoadUntilActivationIsAllowed)->Unit(benchmark::kMillisecond)->Iterations(5);

}  // namespace
}  // namespace loomline
