// Whole runs of the real game scene, played by the bot through the input model alone: a skilled bot
// wins nearly every run and sees every template; a careless one fails some and then replays the same
// template with the same seed; the same bot on the same store plays the same runs.
#include <set>
#include <string>

#include <gtest/gtest.h>

#include "game/level/LevelSpawner.h"
#include "tests/support/GameRun.h"

namespace loomline::testing {
namespace {

// The seeds applied by each preparation, in order (one "SEED:   n" line per level started).
std::vector<std::string> AppliedSeeds() {
    std::vector<std::string> seeds;
    for (const auto& line : loom::Log::Record())
        if (line.text.rfind("SEED:   ", 0) == 0) seeds.push_back(line.text.substr(8));
    return seeds;
}

TEST(BotRunsTest, ASkilledBotWinsNearlyEveryRunAndPlaysEveryTemplate) {
    GameRun game(1.0f);
    ASSERT_TRUE(game.PlayRuns(30));
    int wins = 0;
    std::set<std::string> played;
    for (std::size_t i = 0; i < game.runs.size(); ++i) {
        const BotRunSummary& r = game.runs[i];
        wins += r.won ? 1 : 0;
        played.insert(r.levelTemplate);
        EXPECT_EQ(r.run, static_cast<int>(i) + 1);
    }
    int firstTwenty = 0;
    for (std::size_t i = 0; i < 20; ++i) firstTwenty += game.runs[i].won ? 1 : 0;
    EXPECT_GE(firstTwenty, 18);
    EXPECT_GE(wins, 27);
    std::set<std::string> shipped;
    for (const auto& t : LevelSpawner::Instance->preBuiltTemplates) shipped.insert(t->name());
    EXPECT_EQ(played, shipped);
    for (const BotRunSummary& r : game.runs) {
        if (!r.won) continue;
        EXPECT_GE(r.multiplier, 1) << r.Line();
        EXPECT_GT(r.duration, 10.0f) << r.Line();
    }
}

TEST(BotRunsTest, ACarelessBotFailsSomeRunsAndReplaysTheSameTemplateWithTheSameSeed) {
    GameRun game(0.0f);
    ASSERT_TRUE(game.PlayRuns(12));
    const std::vector<std::string> seeds = AppliedSeeds();
    ASSERT_GE(seeds.size(), game.runs.size());
    int fails = 0;
    for (std::size_t i = 0; i + 1 < game.runs.size(); ++i) {
        const BotRunSummary& r = game.runs[i];
        if (r.won) continue;
        ++fails;
        const BotRunSummary& next = game.runs[i + 1];
        EXPECT_EQ(next.level, r.level) << r.Line();
        EXPECT_EQ(next.levelTemplate, r.levelTemplate) << r.Line();
        EXPECT_EQ(seeds[i + 1], seeds[i]) << r.Line();
        EXPECT_EQ(r.multiplier, 0);
    }
    EXPECT_GE(fails, 1);
    EXPECT_NE(loom::Log::Find("Sonleveli yüklüyorum"), std::string::npos);
}

TEST(BotRunsTest, TheSameBotOnTheSameStorePlaysTheSameRuns) {
    std::vector<std::string> first, second;
    {
        GameRun game(0.5f, 7);
        ASSERT_TRUE(game.PlayRuns(3));
        for (const auto& r : game.runs) first.push_back(r.Line());
    }
    {
        GameRun game(0.5f, 7);
        ASSERT_TRUE(game.PlayRuns(3));
        for (const auto& r : game.runs) second.push_back(r.Line());
    }
    EXPECT_EQ(first, second);
}

}  // namespace
}  // namespace loomline::testing
