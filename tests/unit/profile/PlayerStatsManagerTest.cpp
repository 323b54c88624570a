// The statistics and currencies in the store: defaults, the high score's strict test, the increases and
// which of them announce themselves.
#include <gtest/gtest.h>

#include <limits>

#include "ProfileFixture.h"
#include "game/profile/InventoryManager.h"
#include "game/profile/PlayerStatsManager.h"

namespace loomline::testing {
namespace {

// Checks the statistics and currencies against the raw store that the fixture installs as the main
// one. A test seeds keys directly, calls the static methods, then reads the keys or the log record
// back, so the key names and the announcement lines are pinned along with the arithmetic. The
// fixture object is new for each test, which gives this first one an empty store where reads fall
// back to zero. Managers are created as components only where their inspector copies are checked,
// and Start is then called by hand.
TEST_F(ProfileTest, AFreshInstallReadsZeroEverywhere) {
    EXPECT_EQ(PlayerStatsManager::GetHighscore(), 0);
    EXPECT_EQ(PlayerStatsManager::GetMaxFinishedLevel(), 0);
    EXPECT_EQ(PlayerStatsManager::GetLastFinishedLevel(), 0);
    EXPECT_EQ(PlayerStatsManager::GetPlayedGamesCount(), 0);
    EXPECT_EQ(PlayerStatsManager::GetTotalPlayDuration(), 0.0f);
    EXPECT_EQ(InventoryManager::GetGemsCount(), 0);
    EXPECT_EQ(InventoryManager::GetCoinsCount(), 0);
}

struct HighscoreCase {
    int stored, offered, expected;
    bool announced;
};

TEST_F(ProfileTest, OnlyAStrictlyBetterScoreIsStoredAndAnnounced) {
    // The second and fourth rows are ties: 10 against 10, and a first game that ends on 0, neither
    // of which counts as a new best.
    const HighscoreCase cases[] = {{10, 11, 11, true}, {10, 10, 10, false}, {10, 3, 10, false}, {0, 0, 0, false}};
    for (const HighscoreCase& c : cases) {
        store.SetInt("Stats_Highscore", c.stored);
        // The record outlives a pass of the loop. Without clearing it, the line announced for 10
        // vs 11 would still be counted in the next case, which expects none.
        loom::Log::ClearRecord();
        PlayerStatsManager::UpdateIfHighscore(c.offered);
        // The fallback of -1 matches no expected value, so a missing key can't pass for a stored
        // zero.
        EXPECT_EQ(store.GetInt("Stats_Highscore", -1), c.expected) << c.stored << " vs " << c.offered;
        EXPECT_EQ(LinesContaining("<color='blue'>StorageHighscoreChanged</color>"), c.announced ? 1u : 0u);
    }
}

TEST_F(ProfileTest, IncreasesAddToWhatIsStoredAndOnlyGemsAndGamesAnnounce) {
    store.SetInt("GemsCount", 4);
    store.SetInt("CoinsCount", 9);
    store.SetInt("Stats_PlayedGamesCount", 2);
    store.SetFloat("Stats_TotalPlayDuration", 1.5f);

    // Adding nothing still counts as an increase: the gem call announces itself even for 0.
    InventoryManager::IncreaseGemsCount(0);
    InventoryManager::IncreaseCoinsCount(0);
    EXPECT_EQ(LinesContaining("StorageGemsCountChanged"), 1u);
    EXPECT_EQ(loom::Log::Record().size(), 1u) << "the coin increase writes no line";

    InventoryManager::IncreaseGemsCount(3);
    // A negative amount takes coins away: 9 + 0 - 2 leaves 7. The gems reach 7 the other way, 4 +
    // 0 + 3.
    InventoryManager::IncreaseCoinsCount(-2);
    PlayerStatsManager::IncreasePlayedGamesCount();
    PlayerStatsManager::IncreaseTotalPlayDuration(2.25f);
    EXPECT_EQ(store.GetInt("GemsCount", -1), 7);
    EXPECT_EQ(store.GetInt("CoinsCount", -1), 7);
    EXPECT_EQ(store.GetInt("Stats_PlayedGamesCount", -1), 3);
    EXPECT_FLOAT_EQ(store.GetFloat("Stats_TotalPlayDuration", -1), 3.75f);
    EXPECT_EQ(LinesContaining("<color='blue'>StoragePlayedGamesCountChanged</color>"), 1u);
}

TEST_F(ProfileTest, FinishedLevelsAreStoredAsGiven) {
    PlayerStatsManager::SetMaxFinishedLevel(12);
    // The last level may lie below the furthest one, so storing 5 here must leave the 12 alone.
    PlayerStatsManager::SetLastFinishedLevel(5);
    EXPECT_EQ(store.GetInt("Stats_MaxFinishedLevel", -1), 12);
    EXPECT_EQ(store.GetInt("Stats_LastFinishedLevel", -1), 5);
    EXPECT_TRUE(loom::Log::Record().empty());
}

TEST_F(ProfileTest, InspectorCopiesFollowTheStoreOnTheFirstFrameAndAfterIncreases) {
    store.SetInt("Stats_Highscore", 30);
    store.SetInt("Stats_MaxFinishedLevel", 4);
    store.SetInt("GemsCount", 2);
    auto* stats = Add<PlayerStatsManager>();
    auto* inventory = Add<InventoryManager>();
    EXPECT_EQ(stats->highscore(), 0) << "copied on the first frame, not at creation";
    // The store was filled before the components were made, yet the copy read 0 above. Start is
    // the step that fetches the values.
    stats->Start();
    inventory->Start();
    EXPECT_EQ(stats->highscore(), 30);
    EXPECT_EQ(stats->maxFinishedLevel(), 4);
    EXPECT_EQ(inventory->gemsCount(), 2);

    // The static calls are given no component, yet the copies in the live ones change without
    // another Start.
    InventoryManager::IncreaseCoinsCount(5);
    PlayerStatsManager::UpdateIfHighscore(31);
    EXPECT_EQ(inventory->coinsCount(), 5);
    EXPECT_EQ(stats->highscore(), 31);
}

}  // namespace
}  // namespace loomline::testing

namespace loomline::testing {
namespace {

// A stored level the game cannot play from is read as the nearest one it can: level 1 at least, and a
// next level that does not overflow. The store keeps what it holds.
TEST_F(ProfileTest, AnUnusableStoredLevelIsReadAsTheNearestUsableOne) {
    struct Case {
        int stored, read;
    };
    // 2147483646 is the highest usable value because the level after it, 2147483647, still fits an
    // int. At the low end -5 reads as 0, which makes level 1 the next.
    const Case cases[] = {{-5, 0}, {-1, 0}, {0, 0}, {7, 7}, {2147483646, 2147483646}, {2147483647, 2147483646}};
    for (const Case& c : cases) {
        store.SetInt("Stats_MaxFinishedLevel", c.stored);
        EXPECT_EQ(PlayerStatsManager::GetMaxFinishedLevel(), c.read) << c.stored;
        EXPECT_EQ(store.GetInt("Stats_MaxFinishedLevel"), c.stored);
    }
}

TEST_F(ProfileTest, CountersSaturateInsteadOfOverflowing) {
    // The minimum is written as a subtraction because 2147483648 does not fit an int, and the
    // minus sign is applied only after the literal has its type.
    constexpr int kMax = 2147483647, kMin = -2147483647 - 1;
    store.SetInt("Stats_PlayedGamesCount", kMax);
    // One below the limit, so adding 5 has to stop part way, at kMax.
    store.SetInt("GemsCount", kMax - 1);
    store.SetInt("CoinsCount", kMin + 1);
    store.SetFloat("Stats_TotalPlayDuration", std::numeric_limits<float>::max());
    PlayerStatsManager::IncreasePlayedGamesCount();
    InventoryManager::IncreaseGemsCount(5);
    InventoryManager::IncreaseCoinsCount(-5);
    // The plain float sum of two maxima would be infinity; the stored total has to stay finite.
    PlayerStatsManager::IncreaseTotalPlayDuration(std::numeric_limits<float>::max());
    EXPECT_EQ(store.GetInt("Stats_PlayedGamesCount"), kMax);
    EXPECT_EQ(store.GetInt("GemsCount"), kMax);
    EXPECT_EQ(store.GetInt("CoinsCount"), 0) << "an amount stops at nothing, as it stops at the limit";
    EXPECT_EQ(store.GetFloat("Stats_TotalPlayDuration"), std::numeric_limits<float>::max());
    // An increase that is no number leaves the total as it was.
    PlayerStatsManager::IncreaseTotalPlayDuration(std::numeric_limits<float>::quiet_NaN());
    EXPECT_EQ(store.GetFloat("Stats_TotalPlayDuration"), std::numeric_limits<float>::max());
}

// A counter stored below zero (or a total that is no number) reads as zero, and is built on from there.
TEST_F(ProfileTest, CountersStoredBelowZeroReadAsZero) {
    store.SetInt("Stats_PlayedGamesCount", -7);
    // Adding 3 to the lowest int would still be far below zero. The 3 expected further down shows
    // that the stored value is raised to zero before the addition, not after it.
    store.SetInt("GemsCount", -2147483647 - 1);
    store.SetInt("CoinsCount", -1);
    store.SetInt("Stats_Highscore", -40);
    EXPECT_EQ(PlayerStatsManager::GetHighscore(), 0);
    EXPECT_EQ(InventoryManager::GetCoinsCount(), 0);
    PlayerStatsManager::IncreasePlayedGamesCount();
    InventoryManager::IncreaseGemsCount(3);
    EXPECT_EQ(store.GetInt("Stats_PlayedGamesCount"), 1);
    EXPECT_EQ(store.GetInt("GemsCount"), 3);
    // At -1e30 a float is too coarse for 2.5 to change it, and infinity and NaN would survive any
    // addition. NaN also fails every ordered comparison, so a plain test for below zero would let
    // it through.
    for (const float total : {-1e30f, -std::numeric_limits<float>::infinity(), std::numeric_limits<float>::quiet_NaN()}) {
        store.SetFloat("Stats_TotalPlayDuration", total);
        PlayerStatsManager::IncreaseTotalPlayDuration(2.5f);
        EXPECT_EQ(store.GetFloat("Stats_TotalPlayDuration"), 2.5f) << total;
    }
}

}  // namespace
}  // namespace loomline::testing
