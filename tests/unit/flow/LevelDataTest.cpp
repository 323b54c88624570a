// LevelData: the level number from the stored progress, the statistics written at the end of a run,
// and the earnings banked at a completion.
#include <gtest/gtest.h>

#include <optional>

#include "FlowFixture.h"

namespace loomline::testing {
namespace {

// One finished run. The test stores 4 as the last finished level, 3 as the highscore and 20 played
// games beforehand, and the expected values are to be read against these.
struct FinishCase {
    const char* name;
    int storedMax;
    // When set, it overwrites the level number after the first frame, so that the level played and
    // the stored maximum disagree.
    std::optional<int> playing;  // a level number other than stored max + 1 (a debug skip)
    bool win;
    int score;
    int expectMax, expectLast, expectLevelAfter;
    int expectHighscore;
};

void PrintTo(const FinishCase& c, std::ostream* os) { *os << c.name; }

// With a stored maximum of 6 level 7 is played; winning it writes 7 to both level statistics and
// moves on to level 8. Losing level 8 keeps the maximum 7, the last finished level 4 and the
// highscore 3, even with 40 points. Winning level 3 over a maximum of 9 writes 3, so level 4 is
// next.
const FinishCase kFinishCases[] = {
    {"WinningLevel7", 6, std::nullopt, true, 0, 7, 7, 8, 3},
    {"LosingLevel8", 7, std::nullopt, false, 40, 7, 4, 8, 3},
    {"WinningBelowTheStoredMaximumLowersIt", 9, 3, true, 0, 3, 3, 4, 3},
    {"AWinningScoreAboveTheBestIsKept", 0, std::nullopt, true, 12, 1, 1, 2, 12},
    {"AWinningScoreEqualToTheBestChangesNothing", 0, std::nullopt, true, 3, 1, 1, 2, 3},
};

class RunStatistics : public FlowTest, public ::testing::WithParamInterface<FinishCase> {};

TEST_P(RunStatistics, AreWrittenAtTheEndOfEveryRun) {
    const FinishCase& c = GetParam();
    store.SetInt("Stats_MaxFinishedLevel", c.storedMax);
    store.SetInt("Stats_LastFinishedLevel", 4);
    store.SetInt("Stats_Highscore", 3);
    store.SetInt("Stats_PlayedGamesCount", 20);
    // Twelve entries keep each case inside the seed table; the largest stored maximum, 9, needs
    // index 9.
    Build({.seeds = std::vector<int>(12, 1)});
    FirstFrame();
    if (c.playing) data().nLevelNumber = *c.playing;
    // Read before the finish, because a win already moves nLevelNumber on to the next level, while
    // the log line names the one just played.
    const int level = data().nLevelNumber;
    data().nScore = c.score;
    loom::Log::ClearRecord();

    motor->FinishGame(c.win);

    EXPECT_EQ(store.GetInt("Stats_MaxFinishedLevel", -1), c.expectMax);
    EXPECT_EQ(store.GetInt("Stats_LastFinishedLevel", -1), c.expectLast);
    // One more than the 20 stored above, for wins and losses alike.
    EXPECT_EQ(store.GetInt("Stats_PlayedGamesCount", -1), 21);
    EXPECT_EQ(store.GetInt("Stats_Highscore", -1), c.expectHighscore);
    EXPECT_EQ(data().nLevelNumber, c.expectLevelAfter);
    const auto npos = static_cast<std::size_t>(-1);
    // Comparing two booleans checks both directions: the line must be there after a win and absent
    // after a loss.
    EXPECT_EQ(loom::Log::Find(fmt::format("UpdatePlayerStats level:{}", level)) != npos, c.win);
    // 3 is the stored best, so the line is expected just when the highscore changes. A score equal
    // to the best writes none.
    EXPECT_EQ(loom::Log::Find("<color='blue'>StorageHighscoreChanged</color>") != npos, c.expectHighscore != 3);
    EXPECT_NE(loom::Log::Find("<color='blue'>StoragePlayedGamesCountChanged</color>"), npos);
}

INSTANTIATE_TEST_SUITE_P(Finishes, RunStatistics, ::testing::ValuesIn(kFinishCases),
                         [](const auto& tp) { return std::string(tp.param.name); });

TEST_F(FlowTest, AFreshInstallPlaysLevel1) {
    Build();
    // Checked without running a frame: the level number is already set when Build returns.
    EXPECT_EQ(data().nLevelNumber, 1);
    EXPECT_EQ(data().nScore, 0);
}

TEST_F(FlowTest, TotalPlayDurationLineShowsTheTotalBeforeThisRun) {
    store.SetFloat("Stats_TotalPlayDuration", 2.5f);
    Build();
    FirstFrame();
    // Set after the first frame, since the preparation in that frame puts the duration back to 0.
    // The run then adds to the stored total, 2.5 + 1.25 = 3.75, while the log shows 2.5.
    data().fRunDuration = 1.25f;
    loom::Log::ClearRecord();
    motor->FinishGame(false);
    EXPECT_NE(loom::Log::Find("Total Play Duration: 2.5"), static_cast<std::size_t>(-1));
    EXPECT_FLOAT_EQ(store.GetFloat("Stats_TotalPlayDuration", -1), 3.75f);
}

TEST_F(FlowTest, PreparationResetsTheRunButKeepsTheEarnings) {
    Build();
    FirstFrame();
    data().nScore = 9;
    data().fRunDuration = 4;
    data().nCoins = 2;
    // Ends the run as a loss, so the next start prepares level 1 again. The coins stay in the
    // level data because a failure does not bank them.
    hub().FailLevel();
    motor->StartGameInstantly(false);
    EXPECT_EQ(data().nScore, 0);
    EXPECT_EQ(data().fRunDuration, 0.0f);
    EXPECT_EQ(data().nLevelNumber, 1);
    EXPECT_EQ(data().nCoins, 2) << "earnings live until they are banked";
}

TEST_F(FlowTest, EarningsAreBankedCoinsThenGemsAndOnlyGemsAreAnnounced) {
    store.SetInt("CoinsCount", 10);
    store.SetInt("GemsCount", 5);
    Build();
    loom::Log::ClearRecord();

    // With nothing earned the totals stay the same, yet the gems line is still written. Exactly
    // two lines are expected, so storing the coins adds none.
    data().SaveEarningsOfCurrentInstance();  // nothing earned
    EXPECT_EQ(store.GetInt("CoinsCount", -1), 10);
    EXPECT_EQ(store.GetInt("GemsCount", -1), 5);
    ASSERT_EQ(loom::Log::Record().size(), 2u);
    EXPECT_EQ(loom::Log::Record()[0].text, "GameInstanceData: SaveEarningsOfCurrentInstance");
    EXPECT_EQ(loom::Log::Record()[1].text, "<color='blue'>StorageGemsCountChanged</color>");

    // Earnings are added to the stored totals: 10 + 4 coins give 14 and 5 + 1 gems give 6.
    data().nCoins = 4;
    data().nGems = 1;
    data().SaveEarningsOfCurrentInstance();
    EXPECT_EQ(store.GetInt("CoinsCount", -1), 14);
    EXPECT_EQ(store.GetInt("GemsCount", -1), 6);
}

}  // namespace
}  // namespace loomline::testing
