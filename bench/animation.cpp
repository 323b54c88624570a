// The character's presentation against the 60 Hz frame budget (16.67 ms): one animation step for the
// shipped character and the four spectators by the podium (their animators sampling and blending the
// shipped clips), the dress marker's nearest-vertex search over the shipped dress mesh, and the heap
// allocations of each (none expected).
#include <benchmark/benchmark.h>

#include <chrono>
#include <filesystem>
#include <vector>

#include "bench/AllocationCounter.h"
#include "game/dress/ClothesLocator.h"
#include "game/presentation/CharacterAnimator.h"
#include "platform/animation/Animator.h"
#include "platform/animation/AnimatorSystem.h"
#include "platform/core/GameObject.h"
#include "platform/core/Scene.h"
#include "platform/core/Transform.h"
#include "platform/data/AssetDatabase.h"

namespace loomline {
namespace {

constexpr double kFrameBudgetUs = 16666.7;

struct Stage {
    loom::AssetDatabase db{std::filesystem::path(LOOM_SOURCE_DIR) / "assets"};
    loom::Scene scene{"Bench"};
    loom::GameObject* character = scene.Instantiate(*db.LoadTemplate("prefabs/player/Character.json"));
    loom::GameObject* finish = scene.Instantiate(*db.LoadTemplate("prefabs/level/FinishPlatform.json"));
};

void Report(benchmark::State& state, long long allocations, std::chrono::steady_clock::time_point start) {
    const double us = std::chrono::duration<double, std::micro>(std::chrono::steady_clock::now() - start).count();
    const double n = static_cast<double>(state.iterations());
    state.counters["us_per_frame"] = us / n;
    state.counters["allocs_per_frame"] = static_cast<double>(allocations) / n;
    state.counters["frame_budget_fraction"] = us / n / kFrameBudgetUs;
}

// Walking (or cross-fading between walking and a cheer, state.range(0) = 1) and four cheering spectators.
void AnimationStep(benchmark::State& state) {
    Stage stage;
    loom::AnimatorSystem animators(stage.scene);
    std::vector<loom::Animator*> all = stage.finish->GetComponentsInChildren<loom::Animator>();
    loom::Animator* character = stage.character->GetComponentInChildren<loom::Animator>();
    for (loom::Animator* a : all) a->Play("Cheer");
    character->Play(CharacterAnimator::Walk);
    all.push_back(character);
    const bool fading = state.range(0) == 1;
    animators.Animate();  // binds every joint once
    int frame = 0;
    const long long before = loom::bench::gAllocations.load();
    const auto start = std::chrono::steady_clock::now();
    for (auto _ : state) {
        if (fading && frame++ % 10 == 0) {  // a fade of 0.12 s is always running
            character->Play(CharacterAnimator::Walk);
            character->SetTrigger(CharacterAnimator::Cheer);
        }
        animators.Animate();
    }
    Report(state, loom::bench::gAllocations.load() - before, start);
    state.counters["animators"] = static_cast<double>(all.size());
}
BENCHMARK(AnimationStep)->Arg(0)->Arg(1)->Unit(benchmark::kMicrosecond);

void DressMarkerSearch(benchmark::State& state) {
    Stage stage;
    ClothesLocator* locator = stage.character->GetComponentInChildren<ClothesLocator>();
    locator->Start();  // fixes the probe and sizes the scratch arrays
    const loom::Vector3 probe = locator->positionToLookClosestPoint + stage.character->transform()->position();
    const long long before = loom::bench::gAllocations.load();
    const auto start = std::chrono::steady_clock::now();
    for (auto _ : state) benchmark::DoNotOptimize(locator->NearestVertexToFirstYPos(probe));
    Report(state, loom::bench::gAllocations.load() - before, start);
    state.counters["vertices"] = static_cast<double>(locator->verticesCached.size());
}
BENCHMARK(DressMarkerSearch)->Unit(benchmark::kMicrosecond);

}  // namespace
}  // namespace loomline
