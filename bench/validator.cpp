// The level validator's cost against the size of a template: a track of N platforms, each ending in a
// drop into a fall zone onto the next one. Every drop is checked in every lane and the whole track is
// run, so the work is proportional to the template's size when each step of a walk looks only at the
// volumes near the character; the complexity fit below says whether it still is (it was quadratic:
// 1,000 drops took over a minute).
#include <benchmark/benchmark.h>

#include <string>

#include <fmt/format.h>

#include "platform/core/Log.h"
#include "platform/data/AssetDatabase.h"
#include "platform/data/TemplateLoader.h"
#include "game/level/validator/LevelValidator.h"

namespace loomline {
namespace {

std::string Track(int drops) {
    std::string children;
    for (int i = 0; i <= drops; ++i) {
        const std::string name = i == drops ? "End" : fmt::format("Fall{}", i);
        children += fmt::format(
            R"({{"template": "prefabs/level/Platform.json", "name": "Ground{0}", "position": [0, {1}, {2}], "scale": [12, 1, 4]}},)"
            R"({{"template": "prefabs/level/FallZone.json", "name": "{3}", "position": [0, {1}, {4}], "scale": [14, 3, 1.2]}}{5})",
            i, -1.0 * i, i * 6 + 2, name, i * 6 + 4.6, i == drops ? "" : ",");
    }
    return R"({"name": "Track", "components": [{"type": "PrebuiltLevelController", "lastFallPlatformTransform": {"ref": "End"}}], "children": [)" +
           children + "]}";
}

void ValidateTrack(benchmark::State& state) {
    loom::Log::SetConsole(loom::Log::ConsoleMode::Silent);
    loom::Log::SetRecording(false);
    loom::AssetDatabase& assets = loom::AssetDatabase::Main();
    const int drops = static_cast<int>(state.range(0));
    loom::GameObject* root =
        loom::TemplateLoader::LoadText(assets, Track(drops), fmt::format("track{}.json", drops), assets.templates());
    LevelValidator validator(assets);
    for (auto _ : state) benchmark::DoNotOptimize(validator.CheckTemplate(*root));
    state.SetComplexityN(drops);
}
BENCHMARK(ValidateTrack)->RangeMultiplier(4)->Range(16, 1024)->Unit(benchmark::kMillisecond)->Complexity();

// A short track with N fall zones stacked on its first drop (copies of one another, as an editor's
// duplicate leaves them): the drop is walked once for its place, and each step of a walk meets the
// copies once, so the work grows linearly with N (it was quadratic: 1,000 copies took minutes).
void ValidateStackedZones(benchmark::State& state) {
    loom::Log::SetConsole(loom::Log::ConsoleMode::Silent);
    loom::Log::SetRecording(false);
    loom::AssetDatabase& assets = loom::AssetDatabase::Main();
    const int zones = static_cast<int>(state.range(0));
    std::string track = Track(16);
    std::string copies;
    for (int i = 0; i < zones; ++i)
        copies += fmt::format(
            R"(,{{"template": "prefabs/level/FallZone.json", "name": "Copy{}", "position": [0, 0, 4.6], "scale": [14, 3, 1.2]}})", i);
    track.insert(track.size() - 2, copies);
    loom::GameObject* root =
        loom::TemplateLoader::LoadText(assets, track, fmt::format("stacked{}.json", zones), assets.templates());
    LevelValidator validator(assets);
    for (auto _ : state) benchmark::DoNotOptimize(validator.CheckTemplate(*root));
    state.SetComplexityN(zones);
}
BENCHMARK(ValidateStackedZones)->Arg(250)->Arg(500)->Arg(1000)->Unit(benchmark::kMillisecond)->Complexity();

}  // namespace
}  // namespace loomline
