// The engine core against the 60 Hz frame budget (16.67 ms): a frame of 10,000 objects, event raises,
// resuming waiting sequences, the heap allocations of a steady frame, and the game's log lines as the
// program writes them.
#include <benchmark/benchmark.h>

#include <chrono>

#include "bench/AllocationCounter.h"
#include "platform/core/Engine.h"
#include "platform/core/Event.h"
#include "platform/core/Log.h"
#include "platform/core/Scene.h"
#include "platform/core/Time.h"

namespace loom {
namespace {

// Each benchmark builds its objects first, reads the shared allocation counter just before its
// loop and divides the growth by the iterations, so set-up stays out of the per-frame, per-raise,
// per-pass and per-line figures. The two scene benchmarks also run a few engine frames before that
// reading. The small component and handler types give the engine work whose result changes on
// every call.
constexpr double kFrameBudgetUs = 16666.7;

struct Spinner : Component {
    float angle = 0;
    void Update() override {
        // At the 1/60 s step used below this adds 1.5 degrees a frame, so every transform gets a
        // new rotation each time.
        angle += 90.0f * Time::deltaTime();
        transform()->setLocalRotation(Quaternion::Euler(0, angle, 0));
    }
};

void FrameOf10kObjects(benchmark::State& state) {
    Scene scene;
    Engine engine(scene);
    for (int i = 0; i < 10000; ++i) {
        GameObject* go = scene.CreateGameObject("Obj");
        // Lays the objects out in a 100 by 100 grid: i = 250 lands at x = 50, z = 2.
        go->transform()->setPosition({static_cast<float>(i % 100), 0, static_cast<float>(i / 100)});
        go->AddComponent<Spinner>();
    }
    // Must come before the counter is read, or what the first frames allocate would be spread over
    // the measured ones.
    engine.RunFrames(3);
    long long before = bench::gAllocations.load();
    auto start = std::chrono::steady_clock::now();
    for (auto _ : state) engine.RunFrame(1.0 / 60);
    double us = std::chrono::duration<double, std::micro>(std::chrono::steady_clock::now() - start).count();
    double n = static_cast<double>(state.iterations());
    state.counters["allocs_per_frame"] = static_cast<double>(bench::gAllocations.load() - before) / n;
    // With 1,000 frames in 2,000,000 us, a frame takes 2,000 us and the fraction is about 0.12.
    state.counters["frame_budget_fraction"] = us / n / kFrameBudgetUs;
}
BENCHMARK(FrameOf10kObjects)->Unit(benchmark::kMicrosecond);

struct Handler {
    int sum = 0;
    void On(int v) { sum += v; }
};

void RaiseWith10Handlers(benchmark::State& state) {
    Event<int> ev;
    Handler h[10];
    // Holds the subscriptions through the loop; declared last, it is destroyed before the handlers
    // and the event.
    Subscriptions heard;
    for (Handler& x : h) heard += ev.Add(&x, &Handler::On);
    long long before = bench::gAllocations.load();
    for (auto _ : state) {
        ev.Raise(1);
        benchmark::DoNotOptimize(h[9].sum);
    }
    state.counters["allocs_per_raise"] =
        static_cast<double>(bench::gAllocations.load() - before) / static_cast<double>(state.iterations());
}
BENCHMARK(RaiseWith10Handlers);

struct Waiter : Component {
    int resumes = 0;
    Coroutine Loop() {
        // Never finishes, so the same 1,000 sequences are waiting again after each pass.
        for (;;) {
            ++resumes;
            co_await NextFrame{};
        }
    }
};

void Resume1000Sequences(benchmark::State& state) {
    Scene scene;
    Engine engine(scene);
    for (int i = 0; i < 1000; ++i) {
        auto* w = scene.CreateGameObject("W")->AddComponent<Waiter>();
        w->StartCoroutine(w->Loop());
    }
    engine.RunFrames(2);
    long long before = bench::gAllocations.load();
    int64_t frame = Time::frameCount();
    for (auto _ : state) {
        ++frame;
        // Calls the scheduler directly, leaving the rest of a frame out of the timing; the frame
        // number passed rises by one each pass.
        scene.coroutines().ResumeAfterUpdate(frame + 1000000, 0, 0);
    }
    state.counters["allocs_per_pass"] =
        static_cast<double>(bench::gAllocations.load() - before) / static_cast<double>(state.iterations());
}
BENCHMARK(Resume1000Sequences)->Unit(benchmark::kMicrosecond);

// The lines a played frame writes (a door, a level's number), as the program writes them: no record,
// rendered for a console that shows no colours. `allocs_per_line` must stay 0.
void LogLinesAsTheProgramWritesThem(benchmark::State& state) {
    Log::SetRecording(false);
    Log::SetConsole(Log::ConsoleMode::Plain);
    // Static, so the lambda below can add to it without a capture.
    static std::size_t shown = 0;
    Log::SetConsoleWriter([](LogLevel, std::string_view line) { shown += line.size(); });
    long long before = bench::gAllocations.load();
    for (auto _ : state) {
        Log::Info("CorrectDoor");
        Log::Infof("{} <color='white'>Current Level</color>: {}", 12.5f, 4);
    }
    // Each iteration writes two lines, one plain and one formatted.
    const double lines = 2.0 * static_cast<double>(state.iterations());
    state.counters["allocs_per_line"] = static_cast<double>(bench::gAllocations.load() - before) / lines;
    benchmark::DoNotOptimize(shown);
    Log::SetConsoleWriter(nullptr);
    Log::SetConsole(Log::ConsoleMode::Auto);
    Log::SetRecording(true);
}
BENCHMARK(LogLinesAsTheProgramWritesThem);

}  // namespace
}  // namespace loom
