// The program itself: `loomline --headless --bot --levels 20` on a fresh store plays twenty whole runs,
// prints one summary line per run, wins nearly all of them, and ends by itself.
#include <gtest/gtest.h>

#include <stdlib.h>
#include <sys/wait.h>

#include <cstdio>
#include <filesystem>
#include <regex>
#include <string>
#include <vector>
#include "tests/support/ChildProcess.h"
#include "tests/support/ProgramRun.h"

namespace loomline::testing {
namespace {

TEST(HeadlessBot, TwentyRunsFromAFreshStoreWinAtLeastEighteen) {
    LOOM_SKIP_WITHOUT_CHILD_PROCESSES();
    std::string pattern = (std::filesystem::temp_directory_path() / "loom-bot-XXXXXX").string();
    const std::filesystem::path dir = mkdtemp(pattern.data());
    const Outcome run = RunProgram("--headless --bot --levels 20 --store " + (dir / "store.db").string());
    std::filesystem::remove_all(dir);
    EXPECT_EQ(run.status, 0);
    const std::vector<std::string> lines = run.lines();
    const std::regex summary(R"(run (\d+): level (\d+), template (\S+), (win|fail), diamonds \d+, multiplier \d+, dress [0-9.]+, [0-9.]+ s)");
    int runs = 0, wins = 0;
    for (const std::string& l : lines) {
        std::smatch m;
        if (!std::regex_search(l, m, summary)) continue;
        ++runs;
        EXPECT_EQ(std::stoi(m[1]), runs) << l;
        wins += m[4] == "win" ? 1 : 0;
    }
    EXPECT_EQ(runs, 20);
    EXPECT_GE(wins, 18);
}

// --bot-seed seeds the bot's own choices: the same seed plays the same runs, another seed other runs
// (the careless aim, wanders and door choices come from it), on the same levels.
TEST(HeadlessBot, TheSeedFromTheCommandLineDecidesTheBotsRuns) {
    LOOM_SKIP_WITHOUT_CHILD_PROCESSES();
    std::string pattern = (std::filesystem::temp_directory_path() / "loom-bot-XXXXXX").string();
    const std::filesystem::path dir = mkdtemp(pattern.data());
    auto summaries = [&](const std::string& seed) {
        std::filesystem::remove(dir / "store.db");
        std::vector<std::string> runs;
        const Outcome run =
            RunProgram("--headless --bot --skill 0.5 --levels 2 --bot-seed " + seed + " --store " + (dir / "store.db").string());
        for (const std::string& l : run.lines())
            if (l.rfind("run ", 0) == 0) runs.push_back(l);
        EXPECT_EQ(run.status, 0) << "seed " << seed;
        EXPECT_EQ(runs.size(), 2u) << "seed " << seed;
        return runs;
    };
    const auto first = summaries("17");
    EXPECT_EQ(summaries("17"), first);
    EXPECT_NE(summaries("4000000000"), first);
    std::filesystem::remove_all(dir);
}

}  // namespace
}  // namespace loomline::testing
