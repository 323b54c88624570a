// The render model without GL, against the 60 Hz frame budget (16.67 ms): the visibility pass over a
// level's worth of renderers, and the per-frame material and property-block writes of the colour
// effects — with the heap allocations of each (a steady frame must make none).
#include <benchmark/benchmark.h>

#include <chrono>

#include "bench/AllocationCounter.h"
#include "platform/core/Engine.h"
#include "platform/core/Log.h"
#include "platform/core/Scene.h"
#include "platform/render/Camera.h"
#include "platform/render/Material.h"
#include "platform/render/MaterialPropertyBlock.h"
#include "platform/render/MeshFilter.h"
#include "platform/render/MeshLibrary.h"
#include "platform/render/MeshRenderer.h"
#include "platform/render/VisibilitySystem.h"

namespace loom {
namespace {

constexpr double kFrameBudgetUs = 16666.7;

struct Watcher : Component {
    int changes = 0;
    void OnBecameVisible() override { ++changes; }
    void OnBecameInvisible() override { ++changes; }
};

// A track of props along +z seen by the trailing camera, which moves forward so renderers keep
// entering and leaving the view.
void VisibilityPass(benchmark::State& state) {
    const int count = static_cast<int>(state.range(0));
    Scene scene;
    Engine engine(scene);
    VisibilitySystem visibility(scene);
    engine.AddSystem(&visibility);
    GameObject* cam = scene.CreateGameObject("Main Camera");
    cam->setTag(loom::Tag::MainCamera());
    cam->transform()->setPosition({0, 8, -13});
    cam->transform()->setEulerAngles({35, 0, 0});
    cam->AddComponent<Camera>()->farClipPlane = 120;
    for (int i = 0; i < count; ++i) {
        GameObject* go = scene.CreateGameObject("Prop");
        go->transform()->setPosition({static_cast<float>(i % 5 - 2) * 2, 0, static_cast<float>(i) * 0.5f});
        go->AddComponent<MeshFilter>()->sharedMesh = MeshLibrary::Get("Cube");
        go->AddComponent<MeshRenderer>();
        go->AddComponent<Watcher>();
    }
    engine.RunFrames(3);
    const long long before = bench::gAllocations.load();
    const auto start = std::chrono::steady_clock::now();
    float z = -13;
    for (auto _ : state) {
        z += 0.1f;
        if (z > count * 0.5f) z = -13;
        cam->transform()->setPosition({0, 8, z});
        visibility.Render();
    }
    const double us = std::chrono::duration<double, std::micro>(std::chrono::steady_clock::now() - start).count();
    const double n = static_cast<double>(state.iterations());
    state.counters["allocs_per_frame"] = static_cast<double>(bench::gAllocations.load() - before) / n;
    state.counters["frame_budget_fraction"] = us / n / kFrameBudgetUs;
}
BENCHMARK(VisibilityPass)->Arg(500)->Arg(2000)->Unit(benchmark::kMicrosecond);

// What the rim effect writes every frame (five materials, a float each) and what a prop's colour setter
// does (a fresh block of four colours).
void ColourWrites(benchmark::State& state) {
    Scene scene;
    auto* r = scene.CreateGameObject("Prop")->AddComponent<MeshRenderer>();
    Material mats[5];
    for (Material& m : mats) m.SetFloat("_RimMin", 0.75f);
    const long long before = bench::gAllocations.load();
    float rim = 0;
    for (auto _ : state) {
        rim = rim > 0.75f ? 0 : rim + 0.1f;
        for (Material& m : mats) m.SetFloat("_RimMin", rim);
        MaterialPropertyBlock block;
        block.SetColor("_Color", Color::red());
        block.SetColor("_HColor", Color::red());
        block.SetColor("_SColor", {0.6f, 0, 0, 1});
        block.SetColor("_RimColor", {1, 0.75f, 0.75f, 1});
        r->SetPropertyBlock(block);
        benchmark::DoNotOptimize(mats[0].GetFloat("_RimMin"));
    }
    state.counters["allocs_per_pass"] =
        static_cast<double>(bench::gAllocations.load() - before) / static_cast<double>(state.iterations());
}
BENCHMARK(ColourWrites);

}  // namespace
}  // namespace loom
