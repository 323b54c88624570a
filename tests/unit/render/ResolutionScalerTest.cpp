// The picture's scale follows the frame time: a renderer whose frame costs grow with the picture's pixels
// is driven by the scaler until its frames keep to the budget, multisampling going first; frames within
// the budget bring the full picture back; the scale never leaves its bounds and does not pump; past
// the lowest scale the fallbacks follow.
#include <gtest/gtest.h>

#include <algorithm>

#include "platform/render/ResolutionScaler.h"

namespace loom {
namespace {

constexpr double kBudget = 1.0 / 60.0;

// A frame's time on a renderer whose cost at full size, without multisampling, is `fullCost` budgets;
// four samples double the rasterising; the display never shows frames faster than the budget.
double FrameTime(const ResolutionScaler& s, double fullCost) {
    const double cost = fullCost * s.scale() * s.scale() * (s.samples() > 0 ? 2.0 : 1.0);
    return kBudget * std::max(1.0, cost);
}

struct Driven {
    int changes = 0;
    float lowestSeen = 1, highestSeen = 0;
};
Driven Drive(ResolutionScaler& s, double fullCost, int frames) {
    Driven r;
    for (int i = 0; i < frames; ++i) {
        if (s.Frame(FrameTime(s, fullCost))) ++r.changes;
        r.lowestSeen = std::min(r.lowestSeen, s.scale());
        r.highestSeen = std::max(r.highestSeen, s.scale());
    }
    return r;
}

TEST(ResolutionScaler, ALoadedRendererSettlesWithinTheBudgetAndBounds) {
    struct Case {
        double fullCost;   // budgets per frame at full size
        float settlesAtMost, settlesAtLeast;
    };
    const Case cases[] = {
        {0.8, 1.0f, 1.0f},    // 1.6 multisampled: the samples go for good, the size stays
        {2.0, 0.75f, 0.55f},  // about 1/sqrt(2)
        {4.0, 0.55f, 0.4f},   // half size
        {12.0, 0.4f, 0.4f},   // hopeless: held at the lowest bound
    };
    for (const Case& c : cases) {
        ResolutionScaler s({.lowest = 0.4f, .highest = 1.0f, .samples = 4, .budget = kBudget});
        Drive(s, c.fullCost, 3000);
        EXPECT_EQ(s.samples(), 0) << c.fullCost;
        EXPECT_LE(s.scale(), c.settlesAtMost) << c.fullCost;
        EXPECT_GE(s.scale(), c.settlesAtLeast) << c.fullCost;
        const Driven late = Drive(s, c.fullCost, 3000);
        EXPECT_GE(late.lowestSeen, 0.4f) << c.fullCost;
        EXPECT_LE(late.changes, 6) << c.fullCost << ": settled, not pumping";
        if (c.fullCost < 12.0) {
            EXPECT_LE(FrameTime(s, c.fullCost), kBudget * 1.2) << c.fullCost;
        }
    }
}

TEST(ResolutionScaler, FramesWithinTheBudgetBringTheFullPictureBack) {
    ResolutionScaler s({.lowest = 0.5f, .highest = 1.0f, .samples = 4, .budget = kBudget});
    Drive(s, 0.5, 600);  // a light load: multisampled at full size all along
    EXPECT_EQ(s.scale(), 1.0f);
    EXPECT_EQ(s.samples(), 4);
    Drive(s, 6.0, 600);  // a heavy scene
    EXPECT_EQ(s.scale(), 0.5f);
    EXPECT_EQ(s.samples(), 0);
    Drive(s, 0.2, 6000);  // and light again
    EXPECT_EQ(s.scale(), 1.0f);
    EXPECT_EQ(s.samples(), 4);
}

// A slow device (a few frames a second even at the lowest scale) whose two fallbacks each cut the
// frame's cost to a third: the scaler reaches them within seconds, one at a time, and once the load
// lightens undoes them before the scale climbs.
TEST(ResolutionScaler, TheFallbacksFollowTheLowestScaleAndAreUndoneFirst) {
    ResolutionScaler s({.lowest = 0.4f, .highest = 1.0f, .samples = 0, .budget = kBudget, .fallbacks = 2});
    double fullCost = 24.0;  // 0.4 s a frame at full size
    const auto frameTime = [&] {
        double cost = fullCost * s.scale() * s.scale();
        for (int k = 0; k < s.fallback(); ++k) cost /= 3.0;
        return kBudget * std::max(1.0, cost);
    };
    double seconds = 0;
    int lastFallback = 0;
    while (s.fallback() < 2 && seconds < 60) {
        const double t = frameTime();
        seconds += t;
        if (s.Frame(t)) {
            EXPECT_LE(s.fallback(), lastFallback + 1) << "one fallback at a time";
            if (s.fallback() > 0) {
                EXPECT_EQ(s.scale(), 0.4f) << "the scale is spent before a fallback";
            }
            lastFallback = s.fallback();
        }
    }
    EXPECT_EQ(s.fallback(), 2);
    EXPECT_LT(seconds, 15.0) << "judged by time when frames are slow";
    for (int i = 0; i < 600; ++i) s.Frame(frameTime());
    EXPECT_EQ(s.fallback(), 2) << "a climb back costs 1.3 budgets: it is undone";
    EXPECT_LE(frameTime(), kBudget * 1.2);

    fullCost = 0.2;
    int undone = 0;
    for (int i = 0; i < 20000 && s.scale() < 1.0f; ++i) {
        const int before = s.fallback();
        if (s.Frame(frameTime()) && s.fallback() < before) {
            ++undone;
            EXPECT_EQ(s.scale(), 0.4f) << "the fallbacks go before the scale climbs";
        }
    }
    EXPECT_EQ(undone, 2);
    EXPECT_EQ(s.fallback(), 0);
    EXPECT_EQ(s.scale(), 1.0f);
}

// The window on a software renderer: the stretch onto the window costs what a smaller picture saves,
// until the picture is small enough. A step that does not help is followed by the next one down.
TEST(ResolutionScaler, KeepsDroppingWhileASmallerPictureDoesNotHelp) {
    ResolutionScaler s({.lowest = 0.5f, .highest = 1.0f, .samples = 0, .budget = kBudget});
    const auto frameTime = [&] { return kBudget * (s.scale() > 0.7f ? 1.3 : 0.7); };
    for (int i = 0; i < 600; ++i) s.Frame(frameTime());
    EXPECT_LE(s.scale(), 0.7f);
    int changes = 0, slow = 0;
    for (int i = 0; i < 3000; ++i) {
        slow += frameTime() > kBudget ? 1 : 0;
        changes += s.Frame(frameTime()) ? 1 : 0;
    }
    EXPECT_LE(slow, 300) << "a climb back is slow again, and undone";
    // Each try of a larger picture waits twice as long as the last, up to 32 windows (16 s at 60 Hz).
    EXPECT_LE(changes, 8) << "settled, not pumping";
}

TEST(ResolutionScaler, StallsAndNonsenseAreNotLoad) {
    ResolutionScaler s({.lowest = 0.5f, .highest = 1.0f, .samples = 0, .budget = kBudget});
    for (double t : {0.6, 3.0, -1.0, 0.0, 1e300})
        for (int i = 0; i < 100; ++i) EXPECT_FALSE(s.Frame(t)) << t;
    EXPECT_EQ(s.scale(), 1.0f);
}

}  // namespace
}  // namespace loom
