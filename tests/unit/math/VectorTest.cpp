// Vectors: the axis directions, conversions between sizes, lengths, angles, projections and motion.
#include <gtest/gtest.h>

#include <fmt/format.h>

#include "Near.h"
#include "platform/math/Vector2.h"
#include "platform/math/Vector3.h"
#include "platform/math/Vector4.h"

namespace loom {
namespace {

using test::Near;

// Checks the vector types against inputs whose results can be worked out by hand. The cases keep
// their values in locals, so they don't depend on the order they run in. Near and EXPECT_NEAR are
// used where roots or trigonometry may leave rounding. Much of what is fixed here is convention
// that callers build on: right cross up gives forward, angles are in degrees, and degenerate input
// gives zero. The last case runs over time, feeding SmoothDamp its own position and velocity back
// frame after frame.
TEST(Vector3, AxesAreLeftHanded) {
    EXPECT_EQ(Vector3::Cross(Vector3::right(), Vector3::up()), Vector3::forward());
    EXPECT_EQ(Vector3::Cross(Vector3::up(), Vector3::forward()), Vector3::right());
    EXPECT_EQ(-Vector3::forward(), Vector3::back());
    EXPECT_EQ(-Vector3::up(), Vector3::down());
    EXPECT_EQ(-Vector3::right(), Vector3::left());
}

TEST(Vector3, ArithmeticAndConversions) {
    Vector3 v(1, 2);
    EXPECT_EQ(v.z, 0.0f);
    v += Vector3(1, 1, 1);
    v *= 2.0f;
    // (1, 2, 0) plus (1, 1, 1) is (2, 3, 1), and doubled (4, 6, 2); doubling first would give (3,
    // 5, 1).
    EXPECT_EQ(v, Vector3(4, 6, 2));
    EXPECT_EQ(v / 2.0f, 0.5f * v);
    EXPECT_EQ(v[0] + v[1] + v[2], 12.0f);
    // Writing by index must reach the named member, so operator[] has to return a reference.
    v[2] = 9;
    EXPECT_EQ(v.z, 9.0f);
    EXPECT_EQ(Vector3::Scale({1, 2, 3}, {4, 5, 6}), Vector3(4, 10, 18));

    // These initialisations compile only while the conversions are implicit. Shrinking drops z;
    // growing fills with 0, so w becomes 0 and not 1.
    const Vector2 flat = Vector3(1, 2, 3);
    EXPECT_EQ(flat, Vector2(1, 2));
    const Vector3 lifted = Vector2(4, 5);
    EXPECT_EQ(lifted, Vector3(4, 5, 0));
    const Vector4 four = Vector3(1, 2, 3);
    EXPECT_EQ(four, Vector4(1, 2, 3, 0));
    // w is dropped, not divided by: division by 4 would give (0.25, 0.5, 0.75).
    EXPECT_EQ(static_cast<Vector3>(Vector4(1, 2, 3, 4)), Vector3(1, 2, 3));
    EXPECT_EQ(Vector3::FromGlm(Vector3(1, 2, 3).ToGlm()), Vector3(1, 2, 3));
}

TEST(Vector3, FormatsWithTwoDecimals) {
    EXPECT_EQ(fmt::format("{}", Vector3(1, 2.5f, -3.127f)), "(1.00, 2.50, -3.13)");
    EXPECT_EQ(fmt::format("{}", Vector2(0.004f, 10)), "(0.00, 10.00)");
    EXPECT_EQ(fmt::format("{}", Vector4(1, 2, 3, 4)), "(1.00, 2.00, 3.00, 4.00)");
}

TEST(Vector3, NormalisingTinyVectorsGivesZero) {
    EXPECT_TRUE(Near(Vector3(3, 0, 4).normalized(), {0.6f, 0, 0.8f}));
    EXPECT_EQ(Vector3(3, 0, 4).magnitude(), 5.0f);
    // A length of 1e-6 is below the cut-off, so the result is zero and not (1, 0, 0).
    EXPECT_EQ(Vector3(1e-6f, 0, 0).normalized(), Vector3::zero());
    Vector3 v(0, 0, -7);
    v.Normalize();
    EXPECT_EQ(v, Vector3::back());
    EXPECT_EQ(Vector2(1e-6f, 0).normalized(), Vector2::zero());
}

TEST(Vector3, AnglesInDegrees) {
    // The sign is positive when from cross to points along the axis: forward cross right is up,
    // hence 90, and left gives -90. Opposite vectors have no cross product and count as +180; a
    // zero vector gives 0.
    const struct {
        Vector3 from, to;
        float angle, signedAboutUp;
    } cases[] = {{Vector3::forward(), Vector3::right(), 90, 90},
                 {Vector3::forward(), Vector3::left(), 90, -90},
                 {Vector3::forward(), {1, 0, 1}, 45, 45},
                 {Vector3::forward(), Vector3::back(), 180, 180},
                 {{2, 0, 0}, {5, 0, 0}, 0, 0},
                 {Vector3::zero(), Vector3::up(), 0, 0}};
    for (const auto& c : cases) {
        EXPECT_NEAR(Vector3::Angle(c.from, c.to), c.angle, 1e-3f) << fmt::format("{} {}", c.from, c.to);
        EXPECT_NEAR(Vector3::SignedAngle(c.from, c.to, Vector3::up()), c.signedAboutUp, 1e-3f)
            << fmt::format("{} {}", c.from, c.to);
    }
    EXPECT_NEAR(Vector2::SignedAngle(Vector2::right(), Vector2::up()), 90.0f, 1e-4f);
    EXPECT_NEAR(Vector2::SignedAngle(Vector2::up(), Vector2::right()), -90.0f, 1e-4f);
}

TEST(Vector3, ProjectionsSplitAVector) {
    const Vector3 v(3, 4, 5);
    // The length of the direction cancels out: 40 / 100 * 10 = 4. The plane projection is what
    // remains of v.
    EXPECT_TRUE(Near(Vector3::Project(v, {0, 10, 0}), {0, 4, 0}));
    EXPECT_TRUE(Near(Vector3::ProjectOnPlane(v, {0, 10, 0}), {3, 0, 5}));
    EXPECT_EQ(Vector3::Project(v, Vector3::zero()), Vector3::zero());
    // v - 2(v·n)n with v·n = -1 turns y from -1 to 1.
    EXPECT_TRUE(Near(Vector3::Reflect({1, -1, 0}, Vector3::up()), {1, 1, 0}));
}

TEST(Vector3, InterpolationAndLimits) {
    const Vector3 a(0, 0, 0), b(10, 0, 0);
    EXPECT_EQ(Vector3::Lerp(a, b, 0.25f), Vector3(2.5f, 0, 0));
    EXPECT_EQ(Vector3::Lerp(a, b, 1.5f), b);
    EXPECT_EQ(Vector3::LerpUnclamped(a, b, 1.5f), Vector3(15, 0, 0));
    EXPECT_EQ(Vector3::MoveTowards(a, b, 4), Vector3(4, 0, 0));
    // A step of 40 is longer than the 10 left, so it ends on b.
    EXPECT_EQ(Vector3::MoveTowards(a, b, 40), b);
    EXPECT_TRUE(Near(Vector3::ClampMagnitude({30, 0, 40}, 5), {3, 0, 4}));
    EXPECT_EQ(Vector3::ClampMagnitude({1, 0, 0}, 5), Vector3(1, 0, 0));
    EXPECT_EQ(Vector3::Min({1, 5, 3}, {4, 2, 6}), Vector3(1, 2, 3));
    EXPECT_EQ(Vector3::Max({1, 5, 3}, {4, 2, 6}), Vector3(4, 5, 6));
    EXPECT_FLOAT_EQ(Vector3::Distance({1, 1, 1}, {1, 4, 5}), 5.0f);
}

TEST(Vector3, SmoothDampArrivesWithoutOvershoot) {
    // SmoothDamp carries its speed from call to call in velocity, so it must live outside the
    // loop.
    Vector3 pos(0, 0, 0), velocity;
    const Vector3 target(3, -4, 0);
    // 240 frames are 4 s, sixteen smoothing times.
    for (int frame = 0; frame < 240; ++frame) {
        pos = Vector3::SmoothDamp(pos, target, velocity, 0.25f, 100.0f, 1.0f / 60.0f);
        // Never beyond the target along the line of travel.
        ASSERT_LE(Vector3::Dot(pos - target, target), 1e-5f) << frame;
    }
    EXPECT_TRUE(Near(pos, target, 1e-3f));
    Vector2 p2, v2;
    for (int frame = 0; frame < 240; ++frame) p2 = Vector2::SmoothDamp(p2, {1, 1}, v2, 0.25f, 100.0f, 1.0f / 60.0f);
    EXPECT_NEAR(p2.x, 1.0f, 1e-3f);
}

}  // namespace
}  // namespace loom
