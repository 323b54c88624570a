// Rotations: the game's Euler convention (z, then x, then y; left-handed axes), reading Euler angles
// back, looking along a direction, and blending between rotations.
#include <gtest/gtest.h>

#include "Near.h"
#include "platform/math/Quaternion.h"
#include "tests/support/CaseNames.h"

namespace loom {
namespace {

using test::Near;
using test::SameAngles;
using test::SameRotation;

using test::VectorName;

// The tests fix the conventions that other code relies on: which way positive angles turn, the
// order of the three Euler turns, the range of angles read back and the meaning of a product.
// Tables of cases drive the Euler tests, and the rest call the functions directly. Results are
// compared as rotated vectors or through SameRotation, which accepts q and -q alike, except where
// exact components matter. Directions are compared after normalising, because the inputs are often
// not of unit length.
struct EulerCase {
    Vector3 euler;
    Vector3 input;
    Vector3 expected;
};

class EulerConvention : public ::testing::TestWithParam<EulerCase> {};

TEST_P(EulerConvention, TurnsAxesTheGameWay) {
    const EulerCase& c = GetParam();
    EXPECT_TRUE(Near(Quaternion::Euler(c.euler) * c.input, c.expected)) << "Euler " << fmt::format("{}", c.euler);
}

// Worked out by hand with +x right, +y up, +z forward and positive angles turning clockwise when looking
// along the axis. The mixed cases only come out this way if z turns first, then x, then y.
INSTANTIATE_TEST_SUITE_P(Quaternion, EulerConvention,
                         ::testing::Values(EulerCase{{0, 90, 0}, Vector3::forward(), Vector3::right()},
                                           EulerCase{{0, -90, 0}, Vector3::forward(), Vector3::left()},
                                           EulerCase{{0, 180, 0}, Vector3::forward(), Vector3::back()},
                                           EulerCase{{90, 0, 0}, Vector3::forward(), Vector3::down()},
                                           EulerCase{{-90, 0, 0}, Vector3::forward(), Vector3::up()},
                                           EulerCase{{90, 0, 0}, Vector3::up(), Vector3::forward()},
                                           EulerCase{{0, 0, 90}, Vector3::right(), Vector3::up()},
                                           EulerCase{{0, 0, 90}, Vector3::up(), Vector3::left()},
                                           EulerCase{{90, 90, 0}, Vector3::forward(), Vector3::down()},
                                           EulerCase{{0, 90, 90}, Vector3::up(), Vector3::forward()},
                                           EulerCase{{90, 0, 90}, Vector3::right(), Vector3::forward()},
                                           EulerCase{{90, 90, 90}, Vector3::right(), Vector3::right()}),
                         loomline::testing::NamedBy([](const EulerCase& c) {
                             // The input is part of the name because some Euler angles occur
                             // twice, such as (90, 0, 0) with forward and with up, and names
                             // within a suite must be unique.
                             return "euler_" + VectorName(c.euler) + "_turns_" + VectorName(c.input);
                         }));

// In a product the rightmost factor acts first, so this order means roll about z, then pitch about
// x, then yaw about y. Angles beyond a full turn, such as 400, have to give the same rotation too.
TEST(Quaternion, EulerIsYawTimesPitchTimesRoll) {
    const Vector3 cases[] = {{37, 123, -58}, {-10, 5, 170}, {89, -45, 30}, {200, 300, 400}};
    for (Vector3 e : cases) {
        const Quaternion composed = Quaternion::AngleAxis(e.y, Vector3::up()) *
                                    Quaternion::AngleAxis(e.x, Vector3::right()) *
                                    Quaternion::AngleAxis(e.z, Vector3::forward());
        EXPECT_TRUE(SameRotation(Quaternion::Euler(e), composed)) << fmt::format("{}", e);
    }
}

struct ReadBackCase {
    Vector3 euler;
    Vector3 expected;  // what eulerAngles reports, in [0, 360)
};

class EulerReadBack : public ::testing::TestWithParam<ReadBackCase> {};

// Three things are checked: the range, the expected reading and that the reading rebuilds the same
// rotation. The last matters because different triples can describe one rotation.
TEST_P(EulerReadBack, ReportsAnglesInRangeThatRebuildTheRotation) {
    const ReadBackCase& c = GetParam();
    const Quaternion q = Quaternion::Euler(c.euler);
    const Vector3 back = q.eulerAngles();
    for (int i = 0; i < 3; ++i) {
        // The range needs its own check, because SameAngles works modulo 360 and would accept -20
        // where 340 is wanted.
        EXPECT_GE(back[i], 0.0f) << fmt::format("{}", back);
        EXPECT_LT(back[i], 360.0f) << fmt::format("{}", back);
    }
    EXPECT_TRUE(SameAngles(back, c.expected, 2e-3f));
    EXPECT_TRUE(SameRotation(Quaternion::Euler(back), q));
}

// With pitch at 90 only yaw minus roll is left, so (90, 30, 20) reads as yaw 30 - 20 = 10. At -90
// it is their sum, 30 + 20 = 50. Roll is reported as 0 in both.
INSTANTIATE_TEST_SUITE_P(
    Quaternion, EulerReadBack,
    ::testing::Values(ReadBackCase{{0, 0, 0}, {0, 0, 0}}, ReadBackCase{{0, 90, 0}, {0, 90, 0}},
                      ReadBackCase{{10, -20, 30}, {10, 340, 30}}, ReadBackCase{{-45, 0, 0}, {315, 0, 0}},
                      ReadBackCase{{0, 0, -0.0001f}, {0, 0, 359.9999f}}, ReadBackCase{{0, 720, 0}, {0, 0, 0}},
                      ReadBackCase{{30, 200, 350}, {30, 200, 350}},
                      // Pitch beyond 90 has the equivalent reading with pitch in [-90, 90].
                      ReadBackCase{{100, 0, 0}, {80, 180, 180}},
                      // Gimbal lock: looking straight down or up, roll folds into yaw.
                      ReadBackCase{{90, 30, 0}, {90, 30, 0}}, ReadBackCase{{90, 30, 20}, {90, 10, 0}},
                      ReadBackCase{{-90, 30, 20}, {270, 50, 0}}),
    loomline::testing::NamedBy([](const ReadBackCase& c) { return "euler_" + VectorName(c.euler); }));

TEST(Quaternion, LookRotationPointsForwardAndKeepsUpUpright) {
    struct Case {
        Vector3 forward, up;
    };
    // The last case has an up that is not at right angles to forward, so the result can only lean
    // towards it, not match it.
    const Case cases[] = {{{1, 0, 0}, Vector3::up()},  {{0, 0, -1}, Vector3::up()}, {{1, 2, 3}, Vector3::up()},
                          {{0, -1, 1}, Vector3::up()}, {{0, 0, 1}, {1, 0, 0}},      {{3, 0, 1}, {0, 1, 1}}};
    for (const Case& c : cases) {
        const Quaternion q = Quaternion::LookRotation(c.forward, c.up);
        EXPECT_TRUE(Near(q * Vector3::forward(), c.forward.normalized())) << fmt::format("{}", c.forward);
        const Vector3 up = q * Vector3::up();
        // The rotated up lies in the plane of the requested up and forward, on the requested side.
        EXPECT_NEAR(Vector3::Dot(up, Vector3::Cross(c.up, c.forward).normalized()), 0.0f, 1e-5f);
        // The plane check alone would also accept an upside-down result, which this rules out.
        EXPECT_GT(Vector3::Dot(up, c.up), 0.0f);
    }
    EXPECT_TRUE(SameAngles(Quaternion::LookRotation({1, 0, 1}).eulerAngles(), {0, 45, 0}));
    // Only the direction counts: a length of 5 along +z still means no turn.
    EXPECT_TRUE(SameRotation(Quaternion::LookRotation({0, 0, 5}), Quaternion::identity()));
}

TEST(Quaternion, LookRotationDegenerateInputs) {
    // A zero vector has no direction, so the exact identity is expected, not a rotation with NaN
    // in it.
    EXPECT_EQ(Quaternion::LookRotation(Vector3::zero()), Quaternion::identity());
    // Looking straight along the up vector still looks that way.
    EXPECT_TRUE(Near(Quaternion::LookRotation(Vector3::up()) * Vector3::forward(), Vector3::up()));
}

TEST(Quaternion, BlendsTakeTheShortWayAndClampTheirFactor) {
    const Quaternion a = Quaternion::identity();
    const Quaternion b = Quaternion::Euler(0, 90, 0);
    const Quaternion mid = Quaternion::Euler(0, 45, 0);
    // With all four signs changed, the plain path from a would go the long way round. The blends
    // must notice this and still pass through 45 degrees.
    const Quaternion bFlipped(-b.x, -b.y, -b.z, -b.w);  // the same rotation as b
    EXPECT_TRUE(SameRotation(Quaternion::Slerp(a, b, 0.5f), mid));
    EXPECT_TRUE(SameRotation(Quaternion::Lerp(a, b, 0.5f), mid));
    EXPECT_TRUE(SameRotation(Quaternion::Slerp(a, bFlipped, 0.5f), mid));
    EXPECT_TRUE(SameRotation(Quaternion::Lerp(a, bFlipped, 0.5f), mid));
    EXPECT_TRUE(SameRotation(Quaternion::Slerp(a, b, 2.0f), b));
    EXPECT_TRUE(SameRotation(Quaternion::Lerp(a, b, -1.0f), a));
    // Unclamped, a factor of 2 goes on past b, to 2 * 90 = 180 degrees.
    EXPECT_TRUE(SameRotation(Quaternion::SlerpUnclamped(a, b, 2.0f), Quaternion::Euler(0, 180, 0)));
    // Slerp turns at a steady rate; the normalised lerp does not.
    EXPECT_NEAR(Quaternion::Angle(a, Quaternion::Slerp(a, Quaternion::Euler(0, 160, 0), 0.25f)), 40.0f, 1e-3f);
    // A quarter of the way to 160 degrees the normalised lerp has turned only about 34.5 degrees,
    // since it moves along the chord and is slower near the ends.
    EXPECT_GT(std::fabs(Quaternion::Angle(a, Quaternion::Lerp(a, Quaternion::Euler(0, 160, 0), 0.25f)) - 40.0f), 1.0f);
}

TEST(Quaternion, AnglesAndRotateTowards) {
    const Quaternion a = Quaternion::identity();
    const Quaternion b = Quaternion::Euler(0, 90, 0);
    EXPECT_NEAR(Quaternion::Angle(a, b), 90.0f, 1e-4f);
    // For so small an angle the cosine of the half angle rounds to 1 in a float, so an arc cosine
    // of it would give 0. This case demands better accuracy.
    EXPECT_NEAR(Quaternion::Angle(a, Quaternion::Euler(0.01f, 0, 0)), 0.01f, 1e-5f);
    EXPECT_NEAR(Quaternion::Angle(b, b), 0.0f, 1e-5f);
    EXPECT_NEAR(Quaternion::Angle(a, Quaternion::RotateTowards(a, b, 30.0f)), 30.0f, 1e-3f);
    EXPECT_TRUE(SameRotation(Quaternion::RotateTowards(a, b, 30.0f), Quaternion::Euler(0, 30, 0)));
    // The step is larger than the 90 degrees left, so it ends on b and does not overshoot.
    EXPECT_TRUE(SameRotation(Quaternion::RotateTowards(a, b, 200.0f), b));
}

// Applying the inverse after q must give the vector back.
TEST(Quaternion, InverseUndoesAndProductsCompose) {
    const Quaternion q = Quaternion::Euler(20, 40, 60);
    const Vector3 v(1, 2, 3);
    EXPECT_TRUE(Near(Quaternion::Inverse(q) * (q * v), v));
    const Quaternion yaw = Quaternion::Euler(0, 90, 0), pitch = Quaternion::Euler(90, 0, 0);
    // a * b applies b first.
    EXPECT_TRUE(Near((yaw * pitch) * Vector3::up(), yaw * (pitch * Vector3::up())));
    // Pitch takes up to forward and yaw then takes forward to right. In the other order yaw would
    // leave up alone and the result would be forward.
    EXPECT_TRUE(Near((yaw * pitch) * Vector3::up(), Vector3::right()));
}

// Opposite directions are the hard pairs: their cross product is zero and gives no axis, so one
// has to be chosen. The test therefore checks only where the direction lands, not which way it
// turned.
TEST(Quaternion, FromToRotationTurnsOneDirectionOntoAnother) {
    const Vector3 pairs[][2] = {{Vector3::forward(), Vector3::right()},
                                {{1, 2, 3}, {-3, 0.5f, 2}},
                                {Vector3::forward(), Vector3::back()},
                                {Vector3::right(), Vector3::left()},
                                {Vector3::up(), {0, 2, 0}}};
    for (const auto& p : pairs) {
        EXPECT_TRUE(Near(Quaternion::FromToRotation(p[0], p[1]) * p[0].normalized(), p[1].normalized()))
            << fmt::format("{} -> {}", p[0], p[1]);
    }
}

TEST(Quaternion, AngleAxisRoundTrip) {
    // The axis is given with length √2 and must come back with length 1.
    const Quaternion q = Quaternion::AngleAxis(75.0f, {1, 1, 0});
    float angle = 0;
    Vector3 axis;
    q.ToAngleAxis(angle, axis);
    EXPECT_NEAR(angle, 75.0f, 1e-4f);
    EXPECT_TRUE(Near(axis, Vector3(1, 1, 0).normalized()));
    // A zero axis cannot be normalised, and the identity is expected whatever the angle.
    EXPECT_EQ(Quaternion::AngleAxis(30.0f, Vector3::zero()), Quaternion::identity());
}

TEST(Quaternion, GlmRoundTripKeepsComponentOrder) {
    // Here w comes last. Four different values make a swapped component visible, and as their
    // squares add up to 0.95, the exact comparison below also shows that the round trip does not
    // normalise.
    const Quaternion q(0.1f, 0.2f, 0.3f, 0.9f);
    const glm::quat g = q.ToGlm();
    EXPECT_EQ(g.w, 0.9f);
    EXPECT_EQ(g.x, 0.1f);
    EXPECT_EQ(Quaternion::FromGlm(g), q);
}

}  // namespace
}  // namespace loom
