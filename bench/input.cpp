// Input: checking a long script when it is loaded, and playing it back frame by frame (the per-frame
// cost and heap allocations of the input poll, which must make none).
#include <benchmark/benchmark.h>

#include <string>

#include "bench/AllocationCounter.h"
#include "platform/core/Log.h"
#include "platform/input/ScriptedInput.h"

namespace loom {
namespace {

// A bot-like session: a finger that drags back and forth, a key now and then, idle stretches.
std::string Session(int lines) {
    std::string s = "screen 1080 1920\ntouch 0 began 540 400\n";
    for (int i = 0; i < lines; ++i) {
        if (i % 50 == 49) s += "- *10\n";
        else if (i % 97 == 0) s += "key down Space; key up Space\n";
        else s += "touch 0 moved " + std::to_string(540 + (i % 200) - 100) + " 400\n";
    }
    return s + "touch 0 ended 540 400\n";
}

void ParseScript(benchmark::State& state) {
    const std::string text = Session(10000);
    for (auto _ : state) benchmark::DoNotOptimize(InputScript::Parse(text, "session.txt").frameCount());
    state.counters["lines_per_second"] =
        benchmark::Counter(10002.0 * static_cast<double>(state.iterations()), benchmark::Counter::kIsRate);
}
BENCHMARK(ParseScript)->Unit(benchmark::kMillisecond);

void PlayFrames(benchmark::State& state) {
    ScriptedInput input = ScriptedInput::FromText(Session(100000));
    for (int i = 0; i < 10; ++i) input.PollInput();
    const long long before = bench::gAllocations.load();
    for (auto _ : state) input.PollInput();
    state.counters["allocs_per_frame"] =
        static_cast<double>(bench::gAllocations.load() - before) / static_cast<double>(state.iterations());
}
BENCHMARK(PlayFrames);

}  // namespace
}  // namespace loom
