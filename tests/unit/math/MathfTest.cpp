// Scalar helpers: clamping, interpolation, wrapping, rounding, angle arithmetic and the smoothing spring.
#include <gtest/gtest.h>

#include <cmath>

#include "platform/math/Mathf.h"
#include "tests/support/CaseNames.h"

namespace loom {
namespace {

// These tests pin the scalar helpers to exact or nearly exact numbers, with attention to the
// edges: factors outside 0 to 1, equal ends, negative input, ties in rounding and angles across
// 360. Plain functions are called directly, and wrapping runs from a table of cases. The spring
// tests share a fixture that feeds value and velocity from one step into the next, as SmoothDamp
// needs both to continue its motion.
TEST(Mathf, ClampAndLerpKeepToTheirRange) {
    EXPECT_EQ(Mathf::Clamp(5.0f, 0.0f, 3.0f), 3.0f);
    EXPECT_EQ(Mathf::Clamp(-1.0f, 0.0f, 3.0f), 0.0f);
    EXPECT_EQ(Mathf::Clamp(2.5f, 0.0f, 3.0f), 2.5f);
    EXPECT_EQ(Mathf::Clamp(7, 1, 4), 4);
    EXPECT_EQ(Mathf::Clamp01(1.5f), 1.0f);
    // The factor of Lerp is clamped, that of LerpUnclamped is not.
    EXPECT_EQ(Mathf::Lerp(10.0f, 20.0f, 0.25f), 12.5f);
    EXPECT_EQ(Mathf::Lerp(10.0f, 20.0f, 3.0f), 20.0f);
    EXPECT_EQ(Mathf::Lerp(10.0f, 20.0f, -1.0f), 10.0f);
    // Without the clamp the line simply goes on: 10 + 10 * 3 = 40.
    EXPECT_EQ(Mathf::LerpUnclamped(10.0f, 20.0f, 3.0f), 40.0f);
    EXPECT_EQ(Mathf::InverseLerp(10.0f, 20.0f, 15.0f), 0.5f);
    EXPECT_EQ(Mathf::InverseLerp(10.0f, 20.0f, 30.0f), 1.0f);
    // Equal ends leave no span to divide by, and the answer is defined as 0.
    EXPECT_EQ(Mathf::InverseLerp(5.0f, 5.0f, 30.0f), 0.0f);
    // Zero counts as positive, so the sign is never 0 here.
    EXPECT_EQ(Mathf::Sign(0.0f), 1.0f);
    EXPECT_EQ(Mathf::Sign(-0.1f), -1.0f);
}

struct WrapCase {
    float t, length, repeat, pingPong;
};

class MathfWrap : public ::testing::TestWithParam<WrapCase> {};

// Repeat starts again at 0 on reaching the length, while PingPong touches the length and turns
// back. For t = 2 and length 2 they give 0 and 2; for t = -0.5 they give 1.5 and 0.5.
TEST_P(MathfWrap, RepeatAndPingPong) {
    const WrapCase& c = GetParam();
    EXPECT_FLOAT_EQ(Mathf::Repeat(c.t, c.length), c.repeat) << c.t << " in " << c.length;
    EXPECT_FLOAT_EQ(Mathf::PingPong(c.t, c.length), c.pingPong) << c.t << " in " << c.length;
}

INSTANTIATE_TEST_SUITE_P(Mathf, MathfWrap,
                         ::testing::Values(WrapCase{0, 2, 0, 0}, WrapCase{1, 2, 1, 1}, WrapCase{2, 2, 0, 2},
                                           WrapCase{3, 2, 1, 1}, WrapCase{4, 2, 0, 0}, WrapCase{5.5f, 2, 1.5f, 1.5f},
                                           WrapCase{-1, 2, 1, 1}, WrapCase{-0.5f, 2, 1.5f, 0.5f},
                                           WrapCase{7.5f, 2.5f, 0, 2.5f}),
                         loomline::testing::NamedBy([](const WrapCase& c) {
                             using loomline::testing::CaseNumber;
                             return "t_" + CaseNumber(c.t) + "_length_" + CaseNumber(c.length);
                         }));

// Two inputs catch rounding done by adding a half and flooring. The float just below 0.5 would
// become 1, and 8388609, where floats are spaced 1 apart, would become 8388610.
TEST(Mathf, RoundingGoesHalfToEven) {
    const struct {
        float in;
        int out;
    } cases[] = {{0.5f, 0}, {1.5f, 2}, {2.5f, 2}, {3.5f, 4}, {-0.5f, 0}, {-1.5f, -2}, {-2.5f, -2},
                 {2.4f, 2}, {2.6f, 3}, {-2.6f, -3}, {0.49999997f, 0}, {8388609.0f, 8388609}};
    for (const auto& c : cases) {
        EXPECT_EQ(Mathf::RoundToInt(c.in), c.out) << c.in;
        EXPECT_EQ(Mathf::Round(c.in), static_cast<float>(c.out)) << c.in;
    }
    EXPECT_EQ(Mathf::FloorToInt(-0.5f), -1);
    EXPECT_EQ(Mathf::CeilToInt(-0.5f), 0);
}

TEST(Mathf, AnglesGoTheShortWayRound) {
    EXPECT_FLOAT_EQ(Mathf::DeltaAngle(10, 350), -20);
    EXPECT_FLOAT_EQ(Mathf::DeltaAngle(350, 10), 20);
    // Exactly half a turn could go either way, and the positive one is expected.
    EXPECT_FLOAT_EQ(Mathf::DeltaAngle(0, 180), 180);
    EXPECT_FLOAT_EQ(Mathf::DeltaAngle(0, 720 + 90), 90);
    // The result is not wrapped: 350 + 20 * 0.5 gives 360, not 0.
    EXPECT_FLOAT_EQ(Mathf::LerpAngle(350, 10, 0.5f), 360);
    EXPECT_FLOAT_EQ(Mathf::LerpAngle(10, 350, 0.5f), 0);
    EXPECT_FLOAT_EQ(Mathf::MoveTowardsAngle(350, 10, 5), 355);
    // Only 20 degrees remain, so a step of 50 lands on the target as it was given, 10 and not 370.
    EXPECT_FLOAT_EQ(Mathf::MoveTowardsAngle(350, 10, 50), 10);
    EXPECT_FLOAT_EQ(Mathf::MoveTowards(0, 10, 4), 4);
    EXPECT_FLOAT_EQ(Mathf::MoveTowards(0, 10, 40), 10);
    EXPECT_FLOAT_EQ(Mathf::MoveTowards(0, -10, 4), -4);
}

TEST(Mathf, SmoothStepEasesAtBothEnds) {
    EXPECT_FLOAT_EQ(Mathf::SmoothStep(0, 10, 0.5f), 5);
    // The curve is 3t² - 2t³: at 0.25 it gives 0.1875 - 0.03125 = 0.15625, times 10.
    EXPECT_FLOAT_EQ(Mathf::SmoothStep(0, 10, 0.25f), 1.5625f);
    EXPECT_FLOAT_EQ(Mathf::SmoothStep(0, 10, 2), 10);
}

TEST(Mathf, ApproximatelyIsRelative) {
    EXPECT_TRUE(Mathf::Approximately(1.0f, 1.0f + 1e-7f));
    EXPECT_FALSE(Mathf::Approximately(1.0f, 1.00001f));
    // A gap of 0.5 passes at a million, while 0.00001 fails at 1. Near zero only a tiny absolute
    // gap is accepted.
    EXPECT_TRUE(Mathf::Approximately(1e6f, 1e6f + 0.5f));
    EXPECT_TRUE(Mathf::Approximately(0.0f, 0.0f));
    EXPECT_TRUE(Mathf::Approximately(0.0f, Mathf::Epsilon));
    EXPECT_FALSE(Mathf::Approximately(0.0f, 1e-30f));
    EXPECT_FALSE(Mathf::Approximately(0.1f + 0.2f, 0.31f));
}

// The spring used for smooth following, run the way a frame loop runs it.
class SmoothDampRun : public ::testing::Test {
protected:
    static constexpr float dt = 1.0f / 60.0f;
    float value = 0.0f, velocity = 0.0f;
    // SmoothDamp takes velocity by reference and updates it, so calls build on each other and a
    // test sets both fields to choose its start.
    float Step(float target, float smoothTime, float maxSpeed = Mathf::Infinity) {
        return value = Mathf::SmoothDamp(value, target, velocity, smoothTime, maxSpeed, dt);
    }
};

TEST_F(SmoothDampRun, ConvergesWithoutOvershoot) {
    float previous = value;
    // 180 frames are 3 seconds, ten times the smooth time, which leaves room to settle.
    for (int frame = 0; frame < 180; ++frame) {
        Step(10.0f, 0.3f);
        ASSERT_LE(value, 10.0f) << "frame " << frame;
        ASSERT_GE(value, previous) << "frame " << frame;
        previous = value;
    }
    EXPECT_NEAR(value, 10.0f, 1e-3f);
    EXPECT_NEAR(velocity, 0.0f, 1e-2f);
}

TEST_F(SmoothDampRun, ReachesAboutHalfWayInsideTheSmoothTime) {
    for (int frame = 0; frame < 18; ++frame) Step(10.0f, 0.3f);  // 0.3 s
    EXPECT_GT(value, 5.0f);
    EXPECT_LT(value, 9.0f);
}

TEST_F(SmoothDampRun, MaxSpeedCapsTheTravel) {
    for (int frame = 0; frame < 60; ++frame) Step(100.0f, 0.3f, 5.0f);
    // 60 frames at 5 units per second cover at most 5 units. The lower bound shows that the cap
    // does not stall the motion.
    EXPECT_LE(value, 5.0f + 1e-3f);
    EXPECT_GT(value, 3.0f);
}

TEST_F(SmoothDampRun, ComingBackFromAboveAlsoStopsOnTheTarget) {
    value = 10.0f;
    // At this speed one frame alone could cover 0.83 units towards the target, so stopping on it
    // takes more than a gentle approach.
    velocity = -50.0f;  // already rushing down hard
    for (int frame = 0; frame < 120; ++frame) {
        Step(0.0f, 0.1f);
        ASSERT_GE(value, 0.0f) << "frame " << frame;
    }
    EXPECT_NEAR(value, 0.0f, 1e-4f);
}

TEST(Mathf, SmoothDampWithAZeroStepStaysPutAndFinite) {
    // A paused frame (time scale 0) must not poison the caller's velocity.
    float velocity = 0.0f;
    // The first call is at rest on its target, the second is moving and away from it. A velocity
    // worked out as distance over time would divide by zero in both.
    EXPECT_EQ(Mathf::SmoothDamp(3.0f, 3.0f, velocity, 0.2f, Mathf::Infinity, 0.0f), 3.0f);
    EXPECT_TRUE(std::isfinite(velocity));
    velocity = 2.0f;
    EXPECT_EQ(Mathf::SmoothDamp(1.0f, 3.0f, velocity, 0.2f, Mathf::Infinity, 0.0f), 1.0f);
    EXPECT_TRUE(std::isfinite(velocity));
}

}  // namespace
}  // namespace loom
