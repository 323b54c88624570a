// Particle simulation against the 60 Hz frame budget (16.67 ms): the finish celebration's worth of
// systems at their steady particle counts, and the heap allocations of such a frame (none expected).
#include <benchmark/benchmark.h>

#include <chrono>

#include "bench/AllocationCounter.h"
#include "platform/core/Engine.h"
#include "platform/core/Log.h"
#include "platform/core/Scene.h"
#include "platform/particles/ParticleSystem.h"
#include "platform/particles/ParticleSystemUpdater.h"

namespace loom {
namespace {

constexpr double kFrameBudgetUs = 16666.7;

void SteadyParticles(benchmark::State& state) {
    const int systems = static_cast<int>(state.range(0));
    Scene scene;
    Engine engine(scene);
    ParticleSystemUpdater updater(scene);
    engine.AddSystem(&updater);
    for (int i = 0; i < systems; ++i) {
        auto* ps = scene.CreateGameObject("Confetti")->AddComponent<ParticleSystem>();
        ps->main.startLifetime = 2;
        ps->main.gravityModifier = 0.5f;
        ps->main.simulationSpace = ParticleSystemSimulationSpace::World;
        ps->emission.rateOverTime = 250;  // 500 alive once warmed up
        ps->emission.bursts = {{0.0f, 50, 0, 0.5f}};
        ps->Play();
    }
    engine.RunFrames(180);  // warm up to the steady count
    int alive = 0;
    const long long before = bench::gAllocations.load();
    const auto start = std::chrono::steady_clock::now();
    for (auto _ : state) updater.Animate();
    const double us = std::chrono::duration<double, std::micro>(std::chrono::steady_clock::now() - start).count();
    for (ParticleSystem* ps : ParticleSystem::All()) alive += ps->particleCount();
    const double n = static_cast<double>(state.iterations());
    state.counters["allocs_per_frame"] = static_cast<double>(bench::gAllocations.load() - before) / n;
    state.counters["frame_budget_fraction"] = us / n / kFrameBudgetUs;
    state.counters["particles"] = alive;
}
BENCHMARK(SteadyParticles)->Arg(10)->Arg(40)->Unit(benchmark::kMicrosecond);

}  // namespace
}  // namespace loom
