// Analytics on the main thread when the game sends to collectors: the delivery's step after a frame's
// commit with nothing to send (every frame; must allocate nothing), one event from the bridge's call to
// its batch being handed to the transport (the event, its outbox row in a real SQLite commit, the local
// record's line), an event into the local record alone (no collector: what the program does by default;
// must allocate nothing once the file is open), and a steady frame of the game scene with delivery on
// beside one without.
#include <benchmark/benchmark.h>

#include <chrono>
#include <filesystem>
#include <memory>

#include "bench/AllocationCounter.h"
#include "game/flow/GameSession.h"
#include "platform/core/Application.h"
#include "platform/core/Log.h"
#include "platform/services/AnalyticsDelivery.h"
#include "platform/services/AnalyticsService.h"
#include "platform/services/PublisherAnalytics.h"
#include "platform/storage/MemoryKeyValueStore.h"
#include "platform/storage/SqliteKeyValueStore.h"
#include "tests/support/GameRun.h"

namespace loomline {
namespace {

using Clock = std::chrono::steady_clock;

// A collector that takes every batch at once, so only the main thread's share is timed.
struct TakingPoster final : loom::HttpPoster {
    void Post(int channel, const std::string&, std::string) override { pending = channel, waiting = true; }
    bool TakeResult(loom::HttpResult& out) override {
        if (!waiting) return false;
        waiting = false;
        out.channel = pending;
        out.ok = true;
        return true;
    }
    int pending = 0;
    bool waiting = false;
};

loom::AnalyticsSettings EveryService() {
    loom::AnalyticsSettings s;
    for (std::string_view service : loom::AnalyticsSettings::Services()) s.collectors[std::string(service)] = "http://127.0.0.1:1/";
    return s;
}

struct Folder {
    Folder() {
        std::string pattern = (std::filesystem::temp_directory_path() / "loom-bench-XXXXXX").string();
        path = mkdtemp(pattern.data());
    }
    ~Folder() { std::filesystem::remove_all(path); }
    std::filesystem::path path;
};

void SetCounters(benchmark::State& state, Clock::time_point start, long long allocsBefore, const char* per) {
    const double n = static_cast<double>(state.iterations());
    state.counters[std::string("us/") + per] =
        std::chrono::duration<double, std::micro>(Clock::now() - start).count() / n;
    state.counters[std::string("allocs/") + per] = static_cast<double>(loom::bench::gAllocations.load() - allocsBefore) / n;
}

void DeliveryStepWithNothingToSend(benchmark::State& state) {
    loom::MemoryKeyValueStore store;
    loom::KeyValueStore::SetMain(&store);
    loom::AnalyticsDelivery delivery(EveryService(), std::make_unique<TakingPoster>());
    const long long before = loom::bench::gAllocations.load();
    const Clock::time_point start = Clock::now();
    for (auto _ : state) {
        store.Commit();
        delivery.Step();
    }
    SetCounters(state, start, before, "frame");
    loom::KeyValueStore::SetMain(nullptr);
}
BENCHMARK(DeliveryStepWithNothingToSend);

// The publisher's level event through a delivery into the store's outbox, committed, batched, taken and
// its removal committed: everything the main thread does for one event.
void KeepAndHandOver(benchmark::State& state, loom::KeyValueStore& store) {
    loom::KeyValueStore::SetMain(&store);
    loom::AnalyticsDelivery delivery(EveryService(), std::make_unique<TakingPoster>());
    loom::AnalyticsService::SetSink(&delivery);
    const loom::AnalyticsEventData dress = {{"Dress", 62.5}};
    const long long before = loom::bench::gAllocations.load();
    const Clock::time_point start = Clock::now();
    for (auto _ : state) {
        loom::PublisherAnalytics::LevelCompleted(4, &dress);
        store.Commit();
        delivery.Step();  // hands the batch over
        delivery.Step();  // takes the answer
        store.Commit();   // the removal
    }
    SetCounters(state, start, before, "event");
    loom::AnalyticsService::SetSink(nullptr);
    loom::KeyValueStore::SetMain(nullptr);
}

// Into a SQLite store, with the local record's line.
void OneEventKeptCommittedAndHandedOver(benchmark::State& state) {
    loom::Log::SetConsole(loom::Log::ConsoleMode::Silent);
    Folder folder;
    const std::string previousDataPath = loom::Application::dataPath();
    loom::Application::setDataPath(folder.path.string());
    {
        loom::SqliteKeyValueStore store(folder.path / "store.db");
        KeepAndHandOver(state, store);
    }
    loom::Application::setDataPath(previousDataPath);
}
BENCHMARK(OneEventKeptCommittedAndHandedOver);

// Into a store in memory and with no local record: the delivery's own share.
void OneEventKeptAndHandedOverInMemory(benchmark::State& state) {
    const std::string previousDataPath = loom::Application::dataPath();
    loom::Application::setDataPath("");
    loom::MemoryKeyValueStore store;
    KeepAndHandOver(state, store);
    loom::Application::setDataPath(previousDataPath);
}
BENCHMARK(OneEventKeptAndHandedOverInMemory);

// The publisher's level event into the local record only, the default sink: stamped, encoded and written.
void OneEventIntoTheLocalRecord(benchmark::State& state) {
    Folder folder;
    const std::string previousDataPath = loom::Application::dataPath();
    loom::Application::setDataPath(folder.path.string());
    loom::AnalyticsService::SetSink(nullptr);
    const loom::AnalyticsEventData dress = {{"Dress", 62.74945831298828}};
    loom::PublisherAnalytics::LevelCompleted(4, &dress);  // opens the file
    const long long before = loom::bench::gAllocations.load();
    const Clock::time_point start = Clock::now();
    for (auto _ : state) loom::PublisherAnalytics::LevelCompleted(4, &dress);
    SetCounters(state, start, before, "event");
    loom::Application::setDataPath(previousDataPath);
}
BENCHMARK(OneEventIntoTheLocalRecord);

// The game scene two seconds in, waiting for the first touch, with delivery to every service on or off.
void SteadyFrame(benchmark::State& state, bool delivering) {
    loom::Log::SetConsole(loom::Log::ConsoleMode::Silent);
    const std::string previousDataPath = loom::Application::dataPath();
    loom::Application::setDataPath("");
    testing::QuietHaptics haptics;
    testing::QuietAnalytics quiet;
    loom::AnalyticsDelivery delivery(EveryService(), std::make_unique<TakingPoster>());
    GameSessionSetup setup;
    setup.store = std::make_unique<loom::MemoryKeyValueStore>();
    setup.haptics = &haptics;
    setup.analytics = delivering ? static_cast<loom::AnalyticsSink*>(&delivery) : &quiet;
    setup.delivery = delivering ? &delivery : nullptr;
    {
        GameSession session(std::move(setup));
        std::string error;
        if (!session.Load(error)) {
            state.SkipWithError(error.c_str());
            return;
        }
        for (int f = 0; f < 120; ++f) session.Frame();  // past the start's events (activation, screen visits)
        const long long before = loom::bench::gAllocations.load();
        const Clock::time_point start = Clock::now();
        for (auto _ : state) session.Frame();
        SetCounters(state, start, before, "frame");
    }
    loom::Application::setDataPath(previousDataPath);
}
void SteadyFrameDelivering(benchmark::State& state) { SteadyFrame(state, true); }
void SteadyFrameNotDelivering(benchmark::State& state) { SteadyFrame(state, false); }
BENCHMARK(SteadyFrameDelivering)->Unit(benchmark::kMicrosecond);
BENCHMARK(SteadyFrameNotDelivering)->Unit(benchmark::kMicrosecond);

}  // namespace
}  // namespace loomline
