// The one main() of every benchmark program: the game's log stays quiet so it doesn't disturb the
// timings or the report.
#include <benchmark/benchmark.h>

#include "platform/core/Log.h"

int main(int argc, char** argv) {
    loom::Log::SetConsole(loom::Log::ConsoleMode::Silent);
    benchmark::Initialize(&argc, argv);
    if (benchmark::ReportUnrecognizedArguments(argc, argv)) return 1;
    benchmark::RunSpecifiedBenchmarks();
    benchmark::Shutdown();
    return 0;
}
