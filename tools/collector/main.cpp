// analytics_collector: runs AnalyticsCollector until interrupted.
//   analytics_collector --out events.jsonl [--port 8765] [--port-file F] [--answer-delay-ms N]
#include <csignal>
#include <cstdio>
#include <fstream>
#include <thread>

#include <CLI/CLI.hpp>

#include "tools/collector/AnalyticsCollector.h"

namespace {
// Parses the options, starts the collector and then polls its counters on the main thread while
// requests are served on another. The signal handlers only set this flag, as little else is
// allowed inside one; the loop sees it, ends, and the collector's destructor shuts the listener
// down.
volatile std::sig_atomic_t gStop = 0;
}

int main(int argc, char** argv) {
    CLI::App cli{"Takes Loomline's analytics batches on 127.0.0.1 and writes each event once, as JSON lines"};
    loom::tools::AnalyticsCollector::Options options;
    std::string portFile;
    int delayMs = 0;
    cli.add_option("--out", options.output, "the JSON-lines file of events taken")->required();
    cli.add_option("--port", options.port, "the port (default: a free one)")->check(CLI::Range(0, 65535));
    cli.add_option("--port-file", portFile, "write the port to this file once listening");
    cli.add_option("--answer-delay-ms", delayMs, "answer each batch this late (to test a game killed meanwhile)")
        ->check(CLI::Range(0, 60000));
    CLI11_PARSE(cli, argc, argv);
    options.answerDelay = std::chrono::milliseconds(delayMs);
    // Installed before the collector starts, so an early interrupt still ends in an orderly stop.
    std::signal(SIGINT, [](int) { gStop = 1; });
    std::signal(SIGTERM, [](int) { gStop = 1; });
    try {
        loom::tools::AnalyticsCollector collector(options);
        std::printf("Collector listening on %s, writing %s\n", collector.url().c_str(), options.output.c_str());
        std::fflush(stdout);
        // Written after the constructor returns, so whoever reads the port can connect at once.
        // The temporary stream closes at the end of the statement.
        if (!portFile.empty()) std::ofstream(portFile) << collector.port() << "\n";
        // What has come so far, said again whenever another batch came (for whoever watches it try a game).
        for (std::size_t said = 0; !gStop;) {
            std::this_thread::sleep_for(std::chrono::milliseconds(50));
            if (const std::size_t batches = collector.Batches(); batches != said) {
                said = batches;
                // The taken count includes events loaded from an existing output file, while
                // batches and duplicates start at zero.
                std::printf("%zu batches: %zu events taken, %zu duplicates\n", batches, collector.Taken().size(),
                            collector.Duplicates());
                std::fflush(stdout);
            }
        }
    } catch (const std::exception& e) {
        std::fprintf(stderr, "analytics_collector: %s\n", e.what());
        return 2;
    }
    return 0;
}
