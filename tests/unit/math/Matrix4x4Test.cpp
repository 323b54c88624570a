// Matrices: object transforms, their inverses, and the camera matrices for a left-handed world drawn
// with OpenGL's clip depth of -1..1.
#include <gtest/gtest.h>

#include "Near.h"
#include "platform/math/Matrix4x4.h"
#include "tests/support/CaseNames.h"

namespace loom {
namespace {

using test::Near;

using test::VectorName;

struct TrsCase {
    Vector3 pos, euler, scale;
};

class Trs : public ::testing::TestWithParam<TrsCase> {};

TEST_P(Trs, ScalesThenRotatesThenMoves) {
    const TrsCase& c = GetParam();
    const Quaternion rot = Quaternion::Euler(c.euler);
    const Matrix4x4 m = Matrix4x4::TRS(c.pos, rot, c.scale);
    const Vector3 points[] = {{0, 0, 0}, {1, 2, 3}, {-4, 0.5f, 7}};
    for (Vector3 p : points) {
        const Vector3 expected = c.pos + rot * Vector3::Scale(c.scale, p);
        EXPECT_TRUE(Near(m.MultiplyPoint3x4(p), expected, 1e-4f));
        EXPECT_TRUE(Near(m.MultiplyPoint(p), expected, 1e-4f));
        EXPECT_TRUE(Near(m.MultiplyVector(p), rot * Vector3::Scale(c.scale, p), 1e-4f));
        EXPECT_TRUE(Near(m.inverse().MultiplyPoint3x4(m.MultiplyPoint3x4(p)), p, 1e-4f));
    }
    const Matrix4x4 round = m * m.inverse();
    for (int r = 0; r < 4; ++r) {
        for (int col = 0; col < 4; ++col) EXPECT_NEAR(round(r, col), r == col ? 1.0f : 0.0f, 1e-5f);
    }
    EXPECT_EQ(m.GetPosition(), c.pos);
}

INSTANTIATE_TEST_SUITE_P(Matrix4x4, Trs,
                         ::testing::Values(TrsCase{{0, 0, 0}, {0, 0, 0}, {1, 1, 1}},
                                           TrsCase{{1, 2, 3}, {0, 90, 0}, {1, 1, 1}},
                                           TrsCase{{-5, 0, 12}, {30, 45, 60}, {2, 0.5f, 3}},
                                           TrsCase{{0, 1, 0}, {0, 0, 0}, {-1, 1, 1}}),
                         loomline::testing::NamedBy([](const TrsCase& c) {
                             return "at_" + VectorName(c.pos) + "_turned_" + VectorName(c.euler) + "_scaled_" + VectorName(c.scale);
                         }));

TEST(Matrix4x4, DataIsColumnMajorWithTranslationLast) {
    const Matrix4x4 m = Matrix4x4::TRS({7, 8, 9}, Quaternion::identity(), Vector3::one());
    EXPECT_EQ(m.data()[12], 7.0f);
    EXPECT_EQ(m.data()[13], 8.0f);
    EXPECT_EQ(m.data()[14], 9.0f);
    EXPECT_EQ(m(0, 3), 7.0f);
    EXPECT_EQ(m.transpose()(3, 0), 7.0f);
    EXPECT_EQ(Matrix4x4::identity() * m, m);
}

TEST(Matrix4x4, PerspectiveLooksDownPlusZIntoGlDepth) {
    const Matrix4x4 p = Matrix4x4::Perspective(60.0f, 0.5625f, 0.3f, 100.0f);
    EXPECT_NEAR(p.MultiplyPoint({0, 0, 0.3f}).z, -1.0f, 1e-5f);
    EXPECT_NEAR(p.MultiplyPoint({0, 0, 100.0f}).z, 1.0f, 1e-5f);
    // In front of the camera means a positive w, so GL keeps it.
    EXPECT_GT((p * Vector4(0, 0, 10, 1)).w, 0.0f);
    // The top edge of a 60 degree view sits at y = 1.
    EXPECT_NEAR(p.MultiplyPoint({0, std::tan(30.0f * Mathf::Deg2Rad) * 10.0f, 10.0f}).y, 1.0f, 1e-5f);
    // +x stays on the right of the screen.
    EXPECT_GT(p.MultiplyPoint({1, 0, 10}).x, 0.0f);
}

TEST(Matrix4x4, LookAtPutsTheTargetStraightAhead) {
    const Matrix4x4 view = Matrix4x4::LookAt({0, 5, -10}, {0, 5, 0}, Vector3::up());
    EXPECT_TRUE(Near(view.MultiplyPoint({0, 5, 0}), {0, 0, 10}));
    EXPECT_TRUE(Near(view.MultiplyPoint({1, 6, 0}), {1, 1, 10}));
    // The camera object with the rotation LookRotation gives has this view as its inverse.
    const Vector3 eye(3, 4, -6), target(0, 1, 2);
    const Matrix4x4 cam = Matrix4x4::TRS(eye, Quaternion::LookRotation(target - eye), Vector3::one());
    const Matrix4x4 v = Matrix4x4::LookAt(eye, target, Vector3::up());
    const Vector3 p(1, -2, 5);
    EXPECT_TRUE(Near(v.MultiplyPoint(p), cam.inverse().MultiplyPoint(p), 1e-4f));
}

}  // namespace
}  // namespace loom
