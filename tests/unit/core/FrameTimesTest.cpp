// FrameTimes: percentiles of all frames and of the recent ones, the mean and the worst.
#include <gtest/gtest.h>

#include "platform/core/FrameTimes.h"

namespace loom {
namespace {

TEST(FrameTimes, GivesPercentilesOfAllFramesAndOfTheRecentOnes) {
    FrameTimes t;
    EXPECT_EQ(t.PercentileMs(0.95), 0);
    // 900 frames of 5 ms, then 100 of 30 ms: the slow tenth shows at the 95th percentile, not the median.
    for (int i = 0; i < 900; ++i) t.Add(5);
    for (int i = 0; i < 100; ++i) t.Add(30);
    EXPECT_EQ(t.count(), 1000);
    EXPECT_NEAR(t.meanMs(), 7.5, 1e-9);
    EXPECT_NEAR(t.PercentileMs(0.5), 5, 0.11) << "to a bin of 0.1 ms";
    EXPECT_NEAR(t.PercentileMs(0.95), 30, 0.11);
    EXPECT_EQ(t.maxMs(), 30);
    // The ring holds the last frames only: all of them slow.
    EXPECT_EQ(t.recentCount(), FrameTimes::kRecent);
    EXPECT_EQ(t.RecentPercentileMs(0.5), 30);
    t.ClearRecent();
    t.Add(2);
    EXPECT_EQ(t.RecentPercentileMs(0.95), 2);
    t.Add(250);  // past the histogram's last bin: the worst is still exact
    EXPECT_EQ(t.maxMs(), 250);
    EXPECT_EQ(t.PercentileMs(1), 250);
}

}  // namespace
}  // namespace loom
