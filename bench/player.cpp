// The character's game against the 60 Hz frame budget (16.67 ms): frames of whole runs of the real game
// scene played headless by the bot (with and without the bot's own time), every frame of 20-level runs
// from the scene's first frame against a 1 ms budget of our own, the frames around each level start split
// by engine phase, the heap allocations of steady frames (frames in which nothing happens in the level),
// and the memory of a long soak of runs, which must not grow with their number; and the tag tests a
// contact makes.
#include <benchmark/benchmark.h>

#include <malloc.h>
#include <sys/resource.h>
#include <unistd.h>

#include <algorithm>
#include <array>
#include <chrono>
#include <cstdio>
#include <memory>
#include <vector>

#include "bench/AllocationCounter.h"
#include "bench/support/BotSession.h"
#include "game/flow/LevelController.h"
#include "game/flow/LevelManager.h"
#include "game/level/LevelSpawner.h"
#include "game/player/PlayerController.h"
#include "platform/core/Engine.h"
#include "platform/core/FramePhaseProbe.h"
#include "platform/core/Log.h"
#include "platform/core/Scene.h"

namespace loomline {
namespace {

constexpr double kFrameBudgetUs = 16666.7;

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
        heard_ += h.OnBallOfRopeCollected.Add(this, &EventCounter::OnColor);
        heard_ += h.OnObstacleHit.Add(this, &EventCounter::On);
        heard_ += h.OnPlayerFallingStarted.Add(this, &EventCounter::On);
        heard_ += h.OnPlayerOnGround.Add(this, &EventCounter::On);
        heard_ += h.OnPlayerPassedDoors.Add(this, &EventCounter::OnBoolEvent);
        heard_ += h.OnPlayerPassedDoorsMiniSkewer.Add(this, &EventCounter::OnTransform);
        heard_ += h.OnDiamondAmountChanged.Add(this, &EventCounter::OnInt);
        heard_ += h.OnLevelCompleted.Add(this, &EventCounter::On);
        heard_ += h.OnLevelFailed.Add(this, &EventCounter::On);
        heard_ += h.OnLevelSpawned.Add(this, &EventCounter::On);
        heard_ += h.OnPlayerAtLowerFinish.Add(this, &EventCounter::On);
        heard_ += h.OnPlayerAtPodiumWhenLevelFinished.Add(this, &EventCounter::On);
    }
    loom::Subscriptions heard_;  // what it hears, until it goes
};

// One frame of the game while the bot plays run after run; `game_us_per_frame` leaves out the bot's own
// step (its look at the level and its choice of a drag), which `bot_us_per_frame` gives alone.
void FullRunFrame(benchmark::State& state) {
    bench::BotSession s;
    for (int i = 0; i < 3; ++i) s.Frame();
    double worst = 0, worstGame = 0, bot = 0;
    auto start = bench::Clock::now();
    for (auto _ : state) {
        auto t0 = bench::Clock::now();
        s.Frame();
        const double us = bench::MicrosBetween(t0, bench::Clock::now());
        worst = std::max(worst, us);
        worstGame = std::max(worstGame, us - s.lastBotMicros());
        bot += s.lastBotMicros();
    }
    double us = bench::MicrosBetween(start, bench::Clock::now());
    const double n = static_cast<double>(state.iterations());
    state.counters["us_per_frame"] = us / n;
    state.counters["frame_budget_fraction"] = us / n / kFrameBudgetUs;
    state.counters["game_us_per_frame"] = (us - bot) / n;
    state.counters["bot_us_per_frame"] = bot / n;
    state.counters["worst_frame_us"] = worst;
    state.counters["worst_game_frame_us"] = worstGame;
    state.counters["runs_finished"] = s.finished;
    loom::Log::ClearRecord();
}
BENCHMARK(FullRunFrame)->Unit(benchmark::kMicrosecond)->Iterations(30000);

// The tag tests of a contact, as the character's contact handler makes them (every tag in turn, each test
// on its own), over a level's worth of props tagged as the level templates tag them.
void ContactTagTests(benchmark::State& state) {
    using P = PlayerController;
    const loom::Tag order[] = {P::platformFallTagName, P::onGroundTagName, P::obstacleName, P::ropeCollectibleName,
                               P::diamondName,         P::finishName,      P::failName};
    const loom::Tag props[] = {loom::Tag::Untagged(), P::onGroundTagName, P::obstacleName, P::ropeCollectibleName,
                               P::diamondName,        P::platformFallTagName, P::failName, P::finishName};
    loom::Scene scene;
    std::vector<loom::GameObject*> objects;
    for (int i = 0; i < 256; ++i) {
        objects.push_back(scene.CreateGameObject("Prop"));
        objects.back()->setTag(props[i % std::size(props)]);
    }
    long long matches = 0;
    for (auto _ : state) {
        for (const loom::GameObject* go : objects)
            for (const loom::Tag& t : order) matches += go->CompareTag(t);
        benchmark::DoNotOptimize(matches);
    }
    state.SetItemsProcessed(state.iterations() * static_cast<long long>(objects.size()));  // contacts
}
BENCHMARK(ContactTagTests);

constexpr std::array<const char*, loom::kFramePhaseCount> kPhaseNames = {
    "input", "starts", "fixed_update", "physics", "update", "sequences",
    "animate", "late_update", "render", "end_sequences", "destroys", "commit"};

// Times one frame's phases.
struct PhaseClock final : loom::FramePhaseProbe {
    void FrameBegan() override {
        micros.fill(0);
        last = bench::Clock::now();
    }
    void PhaseEnded(loom::FramePhase phase) override {
        const auto now = bench::Clock::now();
        micros[static_cast<std::size_t>(phase)] += bench::MicrosBetween(last, now);
        last = now;
    }
    double total() const {
        double sum = 0;
        for (double us : micros) sum += us;
        return sum;
    }
    bench::Clock::time_point last;
    std::array<double, loom::kFramePhaseCount> micros{};
};

// One line on stderr for a frame over the 1 ms budget: its number, its CPU time and its phases' wall time.
void PrintSlowFrame(std::size_t frame, double us, const PhaseClock& clock) {
    std::fprintf(stderr, "frame %zu: %.0f us cpu;", frame, us);
    for (std::size_t i = 0; i < kPhaseNames.size(); ++i)
        if (clock.micros[i] >= 50) std::fprintf(stderr, " %s %.0f", kPhaseNames[i], clock.micros[i]);
    std::fprintf(stderr, "\n");
}

// Every frame of runs the bot plays from the game scene's first frame on (the scene's start and the first
// level's build included) until `range(0)` levels are done: this thread's CPU time per frame, so a busy
// machine's other programs do not count. `frames_over_1ms` is the number of frames that passed 1 ms,
// `p50_us`, `p90_us`, `p99_us` and `worst_us` the frames' percentiles and the worst, whose parts by engine
// phase (wall time) are `worst_<phase>_us`; `worst_frame` is its number. Each frame over 1 ms is also
// named on stderr with its phases.
void WholeRunFrames(benchmark::State& state) {
    const int levels = static_cast<int>(state.range(0));
    for (auto _ : state) {
        std::vector<double> frames;
        frames.reserve(static_cast<std::size_t>(levels) * 60 * 120);
        bench::BotSession s;
        PhaseClock clock;
        s.engine().SetPhaseProbe(&clock);
        std::array<double, loom::kFramePhaseCount> worstParts{};
        double worst = 0;
        std::size_t worstFrame = 0;
        while (s.finished < levels && frames.size() < static_cast<std::size_t>(levels) * 60 * 600) {
            if (loom::Log::Record().size() > 100000) loom::Log::ClearRecord();
            const double t0 = bench::ThreadMicros();
            s.Frame();
            const double us = bench::ThreadMicros() - t0;
            if (us > worst) {
                worst = us;
                worstParts = clock.micros;
                worstFrame = frames.size();
            }
            frames.push_back(us);
            if (us > 1000) PrintSlowFrame(frames.size() - 1, us, clock);
        }
        s.engine().SetPhaseProbe(nullptr);
        state.counters["frames"] = static_cast<double>(frames.size());
        state.counters["frames_over_1ms"] =
            static_cast<double>(std::count_if(frames.begin(), frames.end(), [](double us) { return us > 1000; }));
        state.counters["p50_us"] = bench::Percentile(frames, 0.5);
        state.counters["p90_us"] = bench::Percentile(frames, 0.9);
        state.counters["p99_us"] = bench::Percentile(frames, 0.99);
        state.counters["worst_us"] = worst;
        state.counters["worst_frame"] = static_cast<double>(worstFrame);
        for (std::size_t i = 0; i < kPhaseNames.size(); ++i)
            state.counters[std::string("worst_") + kPhaseNames[i] + "_us"] = worstParts[i];
        loom::Log::ClearRecord();
    }
}
BENCHMARK(WholeRunFrames)->Arg(20)->Unit(benchmark::kMillisecond)->Iterations(1);

struct SpawnCounter {
    int spawns = 0;
    void On() { ++spawns; }
};

// The frames of a level start in whole runs the bot plays, the game scene's first level included: the
// frame that builds the new level (and destroys the last one at its end) and the second of frames after
// it that bring the level into physics, tidy the broadphase, fill the pool of thrown pieces and see the
// bot's first touch. Each start's worst frame is measured on its own, not averaged: `worst_start_us` is
// the worst of all, with its parts by engine phase (`worst_<phase>_us`, the bot's step in `worst_input`
// and alone in `worst_bot_us`), and `median_start_us` the median of the starts' worst frames, which a
// busy machine disturbs less. `starts_over_1ms` counts the starts whose worst frame passed 1 ms.
void LevelStartFrames(benchmark::State& state) {
    constexpr int kFramesAfterSpawn = 60;
    const int starts = static_cast<int>(state.range(0));
    for (auto _ : state) {
        bench::BotSession s;
        PhaseClock clock;
        s.engine().SetPhaseProbe(&clock);
        SpawnCounter counter;
        loom::Subscriptions heard;
        heard += LevelManager::Instance->controller->OnLevelSpawned.Add(&counter, &SpawnCounter::On);
        std::vector<double> startWorst;
        std::array<double, loom::kFramePhaseCount> worstParts{};
        double worst = 0, worstBot = 0;
        int worstOffset = 0, sinceSpawn = kFramesAfterSpawn, frames = 0;
        while (static_cast<int>(startWorst.size()) < starts && frames < 60 * 60 * 60) {
            if (loom::Log::Record().size() > 100000) loom::Log::ClearRecord();
            const int spawnsBefore = counter.spawns;
            s.Frame();
            ++frames;
            if (counter.spawns != spawnsBefore) {
                sinceSpawn = 0;
                startWorst.push_back(0);
            } else if (++sinceSpawn >= kFramesAfterSpawn) {
                continue;
            }
            if (startWorst.empty()) continue;
            const double us = clock.total();
            startWorst.back() = std::max(startWorst.back(), us);
            if (us <= worst) continue;
            worst = us;
            worstParts = clock.micros;
            worstBot = s.lastBotMicros();
            worstOffset = sinceSpawn;
        }
        std::sort(startWorst.begin(), startWorst.end());
        state.counters["starts"] = static_cast<double>(startWorst.size());
        state.counters["worst_start_us"] = worst;
        state.counters["worst_start_frame_after_spawn"] = worstOffset;
        state.counters["worst_bot_us"] = worstBot;
        for (std::size_t i = 0; i < kPhaseNames.size(); ++i)
            state.counters[std::string("worst_") + kPhaseNames[i] + "_us"] = worstParts[i];
        state.counters["median_start_us"] = startWorst.empty() ? 0 : startWorst[startWorst.size() / 2];
        state.counters["starts_over_1ms"] = static_cast<double>(
            std::count_if(startWorst.begin(), startWorst.end(), [](double us) { return us > 1000; }));
        heard.Clear();
        s.engine().SetPhaseProbe(nullptr);
        loom::Log::ClearRecord();
    }
}
BENCHMARK(LevelStartFrames)->Arg(40)->Unit(benchmark::kMillisecond)->Iterations(1);

// The heap allocations of the frames of two whole runs in which nothing happened in the level: no
// contact, no fall or landing, no log line, no object made or destroyed. A first pass through every
// level template warms up the pools and lists that grow once to the game's peak (particle storage on
// a system's first play, the sequence records, the trigger pairs of the longest fall).
void SteadyFrameAllocations(benchmark::State& state) {
    for (auto _ : state) {
        bench::BotSession s;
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
        bench::BotSession s;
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
