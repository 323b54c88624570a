// Drawing level 1 of the game scene at the phone's 540 × 960 on this machine's GL (Mesa's software
// renderer where no GPU exists), against the 60 Hz frame budget (16.67 ms): a whole game frame with
// its drawing, and the drawing alone with and without multisampling. Each measured frame ends with
// RenderTarget::Finish (glFinish), so the time includes the rasterisation a software renderer does on
// its own threads.
// Counters: draw calls and triangles per frame, frames per second, heap allocations per frame.
#include <benchmark/benchmark.h>

#include <chrono>
#include <memory>
#include <string>

#include "bench/AllocationCounter.h"
#include "platform/core/Engine.h"
#include "platform/core/Log.h"
#include "platform/core/Scene.h"
#include "platform/core/Time.h"
#include "platform/data/AssetDatabase.h"
#include "platform/data/Json.h"
#include "platform/data/SceneLoader.h"
#include "platform/input/Screen.h"
#include "platform/render/RenderSettings.h"
#include "platform/render/VisibilitySystem.h"
#include "platform/render/gl/EglOffscreenContext.h"
#include "platform/render/gl/RenderSystem.h"
#include "platform/render/gl/RenderTarget.h"
#include "platform/render/gl/SceneRenderer.h"
#include "platform/storage/MemoryKeyValueStore.h"
#include "platform/tween/TweenSystem.h"

namespace loom {
namespace {

constexpr double kFrameBudgetUs = 16666.7;
constexpr int kWidth = 540, kHeight = 960;
constexpr const char* kCameras = "prefabs/presentation/Cameras.json";
constexpr const char* kCharacter = "prefabs/player/Character.json";

// The game scene as the program loads it, with a fresh store, so the first run is level 1. Until the
// scene file lists them, the cameras' template and the spawner's character are added here, so the
// figures are those of the level the player sees.
struct Level1 {
    MemoryKeyValueStore store;
    std::unique_ptr<Scene> scene;
    std::unique_ptr<Engine> engine;
    TweenSystem tweens;
    std::unique_ptr<VisibilitySystem> visibility;

    Level1() {
        Log::SetConsole(Log::ConsoleMode::Silent);
        Time::Reset();
        RenderSettings::Reset();
        KeyValueStore::SetMain(&store);
        AssetDatabase::SetMain(std::make_unique<AssetDatabase>(std::string(LOOM_SOURCE_DIR) + "/assets"));
        AssetDatabase& assets = AssetDatabase::Main();
        Json file = AsJson(assets.LoadJson("scenes/Game.json"));
        if (assets.ReadText("scenes/Game.json").find(kCameras) == std::string::npos)
            file["objects"].push_back(Json{{"template", kCameras}});
        for (Json& object : file["objects"]) {
            if (!object.contains("components")) continue;
            for (Json& component : object["components"])
                if (component.value("type", "") == "LevelSpawner" && !component.contains("playerTemplate"))
                    component["playerTemplate"] = Json{{"asset", kCharacter}};
        }
        scene = std::make_unique<Scene>("Game");
        SceneLoader::LoadText(assets, file.dump(), "scenes/Game.json", *scene);
        engine = std::make_unique<Engine>(*scene);
        visibility = std::make_unique<VisibilitySystem>(*scene);
        engine->AddSystem(&tweens);
        engine->AddSystem(visibility.get());
    }
    ~Level1() {
        engine.reset();
        scene.reset();
        KeyValueStore::SetMain(nullptr);
    }
};

gl::EglOffscreenContext* Context(benchmark::State& state) {
    static std::string error;
    static std::unique_ptr<gl::EglOffscreenContext> ctx = gl::EglOffscreenContext::Create(error);
    if (!ctx) state.SkipWithError(error.c_str());
    return ctx.get();
}

void Report(benchmark::State& state, const gl::RenderStats& stats, double us, long long allocs) {
    const double n = static_cast<double>(state.iterations());
    state.counters["draw_calls"] = stats.drawCalls;
    state.counters["triangles"] = stats.triangles;
    state.counters["fps"] = 1e6 / (us / n);
    state.counters["frame_budget_fraction"] = us / n / kFrameBudgetUs;
    state.counters["allocs_per_frame"] = static_cast<double>(allocs) / n;
}

// A whole frame of the game (logic, tweens, visibility) with its drawing, 4× multisampled like the window.
void Level1GameFrame(benchmark::State& state) {
    gl::EglOffscreenContext* ctx = Context(state);
    if (!ctx) return;
    Level1 level;
    Screen::SetSize(kWidth, kHeight);
    gl::RenderTarget target(kWidth, kHeight, 4);
    gl::SceneRenderer renderer;
    std::string error;
    if (!renderer.Init(error)) return state.SkipWithError(error.c_str());
    gl::RenderSystem render(*level.scene, renderer);
    render.SetTarget(&target);
    level.engine->AddSystem(&render);
    level.engine->RunFrames(120);  // the first run prepared, the camera settled
    gl::RenderTarget::Finish();
    const long long before = bench::gAllocations.load();
    const auto start = std::chrono::steady_clock::now();
    for (auto _ : state) {
        level.engine->RunFrame(1.0 / 60);
        gl::RenderTarget::Finish();
    }
    const double us = std::chrono::duration<double, std::micro>(std::chrono::steady_clock::now() - start).count();
    Report(state, renderer.stats(), us, bench::gAllocations.load() - before);
    state.SetLabel(ctx->rendererName());
}
BENCHMARK(Level1GameFrame)->Unit(benchmark::kMillisecond);

// The drawing alone, with the given MSAA sample count (0: none).
void Level1Draw(benchmark::State& state) {
    gl::EglOffscreenContext* ctx = Context(state);
    if (!ctx) return;
    Level1 level;
    Screen::SetSize(kWidth, kHeight);
    level.engine->RunFrames(120);
    gl::RenderTarget target(kWidth, kHeight, static_cast<int>(state.range(0)));
    gl::SceneRenderer renderer;
    std::string error;
    if (!renderer.Init(error)) return state.SkipWithError(error.c_str());
    target.Bind();
    renderer.RenderCameras(*level.scene, kWidth, kHeight);
    gl::RenderTarget::Finish();
    const long long before = bench::gAllocations.load();
    const auto start = std::chrono::steady_clock::now();
    for (auto _ : state) {
        renderer.RenderCameras(*level.scene, kWidth, kHeight);
        gl::RenderTarget::Finish();
    }
    const double us = std::chrono::duration<double, std::micro>(std::chrono::steady_clock::now() - start).count();
    Report(state, renderer.stats(), us, bench::gAllocations.load() - before);
    state.SetLabel(ctx->rendererName());
}
BENCHMARK(Level1Draw)->Arg(0)->Arg(4)->Unit(benchmark::kMillisecond);

}  // namespace
}  // namespace loom

