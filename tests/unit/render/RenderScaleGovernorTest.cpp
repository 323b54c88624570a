// RenderScaleGovernor: steps the scale down while the frames are over budget, back up when they are
// quiet, and stops trying a scale it had to leave twice.
#include <gtest/gtest.h>

#include "platform/render/RenderScaleGovernor.h"

namespace loom {
namespace {

// Feeds `seconds` of frames, each taking what frameMs(scale) says at the governor's scale then.
template <typename F>
void Play(RenderScaleGovernor& g, int seconds, F frameMs) {
    for (int i = 0; i < seconds * RenderScaleGovernor::kJudgeFrames; ++i) g.Add(frameMs(g.scale()));
}

TEST(RenderScaleGovernor, StepsDownUntilTheFramesFitAndBackUpWhenTheyAreQuiet) {
    RenderScaleGovernor g;
    Play(g, 3, [](float) { return 8.0; });
    EXPECT_EQ(g.scale(), 1.0f) << "in budget: full size";
    // A software renderer whose cost follows the pixels, with a stretch that costs at any smaller scale:
    // 0.75 is no better than full size, 0.5 fits.
    auto pixels = [](float s) { return s == 1.0f ? 20.0 : s > 0.5f ? 21.0 : 12.0; };
    Play(g, 4, pixels);
    EXPECT_EQ(g.scale(), 0.5f);
    Play(g, 10, pixels);
    EXPECT_EQ(g.scale(), 0.5f) << "12 ms is in budget but not quiet enough to try more pixels";
    // The load goes away: it climbs back, one step at a time.
    Play(g, 10, [](float) { return 6.0; });
    EXPECT_EQ(g.scale(), 1.0f);
}

TEST(RenderScaleGovernor, StopsTryingAScaleItHadToLeaveTwice) {
    RenderScaleGovernor g;
    // Quiet at 0.75, too slow at full size: it leaves full size twice and then stays at 0.75.
    auto costs = [](float s) { return s == 1.0f ? 18.0 : 6.0; };
    int changes = 0;
    for (int i = 0; i < 60 * RenderScaleGovernor::kJudgeFrames; ++i) changes += g.Add(costs(g.scale())) ? 1 : 0;
    EXPECT_EQ(g.scale(), 0.75f);
    EXPECT_EQ(changes, 3) << "down, up, down";
}

}  // namespace
}  // namespace loom
