// Drawing the game scene at the phone's 540 × 960 on this machine's GL (Mesa's software renderer where no
// GPU exists), against the 60 Hz frame budget (16.67 ms): whole game frames while the bot plays level 1,
// with their drawing and the present onto the window's picture, and the drawing alone with and without
// multisampling. Each measured frame ends with RenderTarget::Finish (glFinish), so the time includes the
// rasterisation a software renderer does on its own threads.
// Counters: draw calls and triangles per frame, frames per second, heap allocations per frame; the played
// frames also give their median, 95th percentile and worst, since the window needs every frame in budget.
#include <benchmark/benchmark.h>

#include <sys/resource.h>

#include <chrono>
#include <memory>
#include <string>

#include "bench/AllocationCounter.h"
#include "bench/support/BotSession.h"
#include "platform/core/Engine.h"
#include "platform/core/Log.h"
#include "platform/core/Scene.h"
#include "platform/data/AssetDatabase.h"
#include "platform/input/Screen.h"
#include "platform/render/RenderSettings.h"
#include "platform/render/gl/EglOffscreenContext.h"
#include "platform/render/gl/RenderSystem.h"
#include "platform/render/gl/RenderTarget.h"
#include "platform/render/gl/SceneRenderer.h"
#include "tests/support/GameRun.h"

namespace loom {
namespace {

constexpr double kFrameBudgetUs = 16666.7;
constexpr int kWidth = 540, kHeight = 960;

// The game scene through the program's session (every game system, a fresh store in memory), so the
// first run is level 1 and the figures are those of the level the player sees.
struct Level1 {
    loomline::testing::QuietHaptics haptics;
    loomline::testing::QuietAnalytics analytics;
    std::unique_ptr<loomline::GameSession> session;

    Level1() {
        Log::SetConsole(Log::ConsoleMode::Silent);
        RenderSettings::Reset();
        AssetDatabase::SetMain(std::make_unique<AssetDatabase>(std::string(LOOM_SOURCE_DIR) + "/assets"));
        session = loomline::testing::QuietGameSession(haptics, analytics);
    }
    Scene& scene() { return session->scene(); }
    Engine& engine() { return session->engine(); }
};

gl::EglOffscreenContext* Context(benchmark::State& state) {
    static std::string error;
    static std::unique_ptr<gl::EglOffscreenContext> ctx = gl::EglOffscreenContext::Create(error);
    if (!ctx) state.SkipWithError(error.c_str());
    return ctx.get();
}

// CPU time of the whole process (every thread: the software renderer rasterises on its own), in ms.
double ProcessCpuMs() {
    rusage u{};
    getrusage(RUSAGE_SELF, &u);
    return (u.ru_utime.tv_sec + u.ru_stime.tv_sec) * 1e3 + (u.ru_utime.tv_usec + u.ru_stime.tv_usec) * 1e-3;
}

// allocs: every heap block of the frame, the GL driver's included (a software renderer allocates as it
// draws); cpp_allocs: those of C++ code (ours and the standard library's), which must stay 0.
void Report(benchmark::State& state, const gl::RenderStats& stats, double us, long long allocs, long long cppAllocs) {
    const double n = static_cast<double>(state.iterations());
    state.counters["draw_calls"] = stats.drawCalls;
    state.counters["triangles"] = stats.triangles;
    state.counters["fps"] = 1e6 / (us / n);
    state.counters["frame_budget_fraction"] = us / n / kFrameBudgetUs;
    state.counters["allocs_per_frame"] = static_cast<double>(allocs) / n;
    state.counters["cpp_allocs_per_frame"] = static_cast<double>(cppAllocs) / n;
}

// A whole frame of the game (logic, the bot's touches, tweens, visibility) with its drawing as the window
// makes it, while the character runs through level 1: with the window's picture quality (range 0: MSAA
// samples, -1 for the window's own choice on this renderer; range 1: render scale in percent; range 2: 1
// with the sun's shadows as the scene has them, 0 with them off), resolved
// and presented (stretched) onto a window-sized picture, then finished. Only the swap itself is left out.
// The clock starts five seconds into the run, mid-level.
void PlayedGameFrame(benchmark::State& state) {
    gl::EglOffscreenContext* ctx = Context(state);
    if (!ctx) return;
    Log::SetConsole(Log::ConsoleMode::Silent);
    RenderSettings::Reset();
    AssetDatabase::SetMain(std::make_unique<AssetDatabase>(std::string(LOOM_SOURCE_DIR) + "/assets"));
    Screen::SetSize(kWidth, kHeight);
    loomline::bench::BotSession level;
    gl::RenderTarget window(kWidth, kHeight, 0);
    gl::SceneRenderer renderer;
    std::string error;
    if (!renderer.Init(error)) return state.SkipWithError(error.c_str());
    gl::RenderSystem render(level.scene(), renderer);
    gl::RenderQuality quality = gl::RenderQuality::ForRenderer(ctx->rendererName());
    if (state.range(0) >= 0) quality.samples = static_cast<int>(state.range(0));
    quality.scale = static_cast<float>(state.range(1)) / 100.0f;
    render.SetQuality(quality);
    render.SetTarget(&window);
    level.AddSystem(&render);
    if (state.range(2) == 0) RenderSettings::setShadows(false);
    while (!loomline::bench::BotSession::Playing()) level.Frame();
    for (int i = 0; i < 300; ++i) level.Frame();
    gl::RenderTarget::Finish();
    std::vector<double> frames;
    frames.reserve(100000);
    const long long before = bench::gAllocations.load(), newsBefore = bench::gNewCalls.load();
    const double cpuBefore = ProcessCpuMs();
    double us = 0;
    for (auto _ : state) {
        const auto t0 = std::chrono::steady_clock::now();
        level.Frame();
        gl::RenderTarget::Finish();
        frames.push_back(std::chrono::duration<double, std::micro>(std::chrono::steady_clock::now() - t0).count());
        us += frames.back();
    }
    Report(state, renderer.stats(), us, bench::gAllocations.load() - before, bench::gNewCalls.load() - newsBefore);
    state.counters["p50_ms"] = loomline::bench::Percentile(frames, 0.5) / 1000;
    state.counters["p95_ms"] = loomline::bench::Percentile(frames, 0.95) / 1000;
    state.counters["max_ms"] = frames.empty() ? 0 : frames.back() / 1000;
    state.counters["mean_ms"] = us / static_cast<double>(state.iterations()) / 1000;
    // Less disturbed by other work on a shared machine than the wall clock: on two cores, a frame that
    // needs more than 2 × 16.67 ms of CPU cannot make 60 frames a second.
    state.counters["process_cpu_ms_per_frame"] = (ProcessCpuMs() - cpuBefore) / static_cast<double>(state.iterations());
    state.counters["samples"] = quality.samples;
    state.SetLabel(ctx->rendererName());
}
BENCHMARK(PlayedGameFrame)
    ->ArgNames({"msaa", "scale", "shadows"})
    ->Args({-1, 100, 1})
    ->Args({-1, 100, 0})
    ->Args({4, 100, 1})
    ->Args({0, 75, 1})
    ->Iterations(600)
    ->Unit(benchmark::kMillisecond);

// The drawing alone, with the given MSAA sample count (0: none).
void Level1Draw(benchmark::State& state) {
    gl::EglOffscreenContext* ctx = Context(state);
    if (!ctx) return;
    Level1 level;
    Screen::SetSize(kWidth, kHeight);
    level.engine().RunFrames(120);
    gl::RenderTarget target(kWidth, kHeight, static_cast<int>(state.range(0)));
    gl::SceneRenderer renderer;
    std::string error;
    if (!renderer.Init(error)) return state.SkipWithError(error.c_str());
    target.Bind();
    renderer.RenderCameras(level.scene(), kWidth, kHeight);
    gl::RenderTarget::Finish();
    const long long before = bench::gAllocations.load(), newsBefore = bench::gNewCalls.load();
    const auto start = std::chrono::steady_clock::now();
    for (auto _ : state) {
        renderer.RenderCameras(level.scene(), kWidth, kHeight);
        gl::RenderTarget::Finish();
    }
    const double us = std::chrono::duration<double, std::micro>(std::chrono::steady_clock::now() - start).count();
    Report(state, renderer.stats(), us, bench::gAllocations.load() - before, bench::gNewCalls.load() - newsBefore);
    state.SetLabel(ctx->rendererName());
}
BENCHMARK(Level1Draw)->Arg(0)->Arg(4)->Unit(benchmark::kMillisecond);

}  // namespace
}  // namespace loom

