// The character's game against the 60 Hz frame budget (16.67 ms): frames of whole runs of the real game
// scene played headless by the bot, the heap allocations of steady frames (frames in which nothing
// happens in the level), and the memory of a long soak of runs, which must not grow with their number.
#include <benchmark/benchmark.h>

#include <malloc.h>
#include <sys/resource.h>
#include <unistd.h>

#include <chrono>
#include <cstdio>
#include <memory>

#include "bench/AllocationCounter.h"
#include "game/flow/LevelController.h"
#include "game/flow/LevelManager.h"
#include "game/level/LevelSpawner.h"
#include "platform/core/Log.h"
#include "platform/core/Scene.h"
#include "tests/support/GameRun.h"

namespace loomline {
namespace {

constexpr double kFrameBudgetUs = 16666.7;

// The game scene as the headless shape runs it, with the bot as its only input and a store in memory;
// nothing vibrates or reports, so a long soak measures the game's own memory. Only run counts are kept.
struct Session : testing::GameRun {
    explicit Session(float skill = 1.0f) : GameRun(skill, 1, false) {}
};

// Counts what happens in the level, to tell a steady frame from an eventful one.
struct EventCounter {
    long long events = 0;
    void On() { ++events; }
    void OnColor(loom::Color) { ++events; }
    void OnBool(bool) {}
    void OnInt(int) { ++events; }
    void OnBoolEvent(bool) { ++events; }
    void OnTransform(loom::Transform*) { ++events; }
    void Attach(LevelController& h) {
        h.OnBallOfRopeCollected.Add(this, &EventCounter::OnColor);
        h.OnObstacleHit.Add(this, &EventCounter::On);
        h.OnPlayerFallingStarted.Add(this, &EventCounter::On);
        h.OnPlayerOnGround.Add(this, &EventCounter::On);
        h.OnPlayerPassedDoors.Add(this, &EventCounter::OnBoolEvent);
        h.OnPlayerPassedDoorsMiniSkewer.Add(this, &EventCounter::OnTransform);
        h.OnDiamondAmountChanged.Add(this, &EventCounter::OnInt);
        h.OnLevelCompleted.Add(this, &EventCounter::On);
        h.OnLevelFailed.Add(this, &EventCounter::On);
        h.OnLevelSpawned.Add(this, &EventCounter::On);
        h.OnPlayerAtLowerFinish.Add(this, &EventCounter::On);
        h.OnPlayerAtPodiumWhenLevelFinished.Add(this, &EventCounter::On);
    }
};

// One frame of the game while the bot plays run after run.
void FullRunFrame(benchmark::State& state) {
    Session s;
    for (int i = 0; i < 3; ++i) s.Frame();
    double worst = 0;
    auto start = std::chrono::steady_clock::now();
    for (auto _ : state) {
        auto t0 = std::chrono::steady_clock::now();
        s.Frame();
        worst = std::max(worst, std::chrono::duration<double, std::micro>(std::chrono::steady_clock::now() - t0).count());
    }
    double us = std::chrono::duration<double, std::micro>(std::chrono::steady_clock::now() - start).count();
    const double n = static_cast<double>(state.iterations());
    state.counters["us_per_frame"] = us / n;
    state.counters["frame_budget_fraction"] = us / n / kFrameBudgetUs;
    state.counters["worst_frame_us"] = worst;
    state.counters["runs_finished"] = s.finished;
    loom::Log::ClearRecord();
}
BENCHMARK(FullRunFrame)->Unit(benchmark::kMicrosecond)->Iterations(30000);

// The heap allocations of the frames of two whole runs in which nothing happened in the level: no
// contact, no fall or landing, no log line, no object made or destroyed. A first pass through every
// level template warms up the pools and lists that grow once to the game's peak (particle storage on
// a system's first play, the sequence records, the trigger pairs of the longest fall).
void SteadyFrameAllocations(benchmark::State& state) {
    for (auto _ : state) {
        Session s;
        EventCounter counter;
        counter.Attach(*LevelManager::Instance->controller);
        const int warmUp = static_cast<int>(LevelSpawner::Instance->preBuiltTemplates.size());
        while (s.finished < warmUp) {
            s.Frame();
            if (loom::Log::Record().size() > 100000) loom::Log::ClearRecord();
        }
        long long steadyFrames = 0, steadyAllocs = 0, allFrames = 0, allAllocs = 0;
        while (s.finished < warmUp + 2 && allFrames < 60 * 60 * 5) {
            const long long events = counter.events;
            const std::size_t lines = loom::Log::Record().size();
            const std::size_t objects = s.scene().objectCount();
            const long long before = loom::bench::gAllocations.load();
            s.Frame();
            const long long allocs = loom::bench::gAllocations.load() - before;
            ++allFrames;
            allAllocs += allocs;
            const bool steady = counter.events == events && loom::Log::Record().size() == lines &&
                                s.scene().objectCount() == objects && s.finished < warmUp + 2;
            if (!steady) continue;
            ++steadyFrames;
            steadyAllocs += allocs;
        }
        state.counters["steady_frames"] = static_cast<double>(steadyFrames);
        state.counters["allocs_per_steady_frame"] = static_cast<double>(steadyAllocs) / static_cast<double>(steadyFrames);
        state.counters["allocs_per_frame_all"] = static_cast<double>(allAllocs) / static_cast<double>(allFrames);
        loom::Log::ClearRecord();
    }
}
BENCHMARK(SteadyFrameAllocations)->Unit(benchmark::kMillisecond)->Iterations(1);

long ResidentKiB() {
    long pages = 0, resident = 0;
    if (FILE* f = std::fopen("/proc/self/statm", "r")) {
        if (std::fscanf(f, "%ld %ld", &pages, &resident) != 2) resident = 0;
        std::fclose(f);
    }
    return resident * (sysconf(_SC_PAGESIZE) / 1024);
}

double HeapMiB() { return static_cast<double>(mallinfo2().uordblks) / (1024.0 * 1024.0); }

// The bot plays 1,000 runs: the resident memory and the heap in use after 10, 100 and 1,000 of them,
// and the peak resident memory.
void Soak1000Runs(benchmark::State& state) {
    const int total = static_cast<int>(state.range(0));
    for (auto _ : state) {
        Session s;
        long after10 = 0, after100 = 0;
        double heap10 = 0, heap100 = 0;
        int lastRuns = 0;
        while (s.finished < total) {
            s.Frame();
            if (s.finished == lastRuns) continue;
            lastRuns = s.finished;
            // The log keeps every line for tests to read; a soak lets it go with each run.
            loom::Log::ClearRecord();
            if (s.finished == 10) {
                after10 = ResidentKiB();
                heap10 = HeapMiB();
            }
            if (s.finished == 100) {
                after100 = ResidentKiB();
                heap100 = HeapMiB();
            }
        }
        rusage usage{};
        getrusage(RUSAGE_SELF, &usage);
        state.counters["rss_MiB_after_10"] = static_cast<double>(after10) / 1024.0;
        state.counters["rss_MiB_after_100"] = static_cast<double>(after100) / 1024.0;
        state.counters["rss_MiB_at_end"] = static_cast<double>(ResidentKiB()) / 1024.0;
        state.counters["heap_MiB_after_10"] = heap10;
        state.counters["heap_MiB_after_100"] = heap100;
        state.counters["heap_MiB_at_end"] = HeapMiB();
        state.counters["peak_rss_MiB"] = static_cast<double>(usage.ru_maxrss) / 1024.0;
        state.counters["wins"] = s.wins;
        state.counters["objects_at_end"] = static_cast<double>(s.scene().objectCount());
    }
}
BENCHMARK(Soak1000Runs)->Arg(1000)->Unit(benchmark::kSecond)->Iterations(1);

}  // namespace
}  // namespace loomline
