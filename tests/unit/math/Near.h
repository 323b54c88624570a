// Tolerant comparisons for the maths tests, printing both values with fmt when they differ, and a
// vector written as part of a case's name.
#pragma once

#include <cmath>
#include <string>

#include <fmt/format.h>
#include <gtest/gtest.h>

#include "platform/math/Color.h"
#include "platform/math/Mathf.h"
#include "platform/math/Quaternion.h"
#include "platform/math/Vector3.h"
#include "tests/support/CaseNames.h"

namespace loom::test {

// Compares the length of the difference, so the tolerance is a distance and not a limit for each
// axis. A NaN component makes the comparison false and is reported as a failure. Returning an
// AssertionResult lets EXPECT_TRUE print the message.
inline ::testing::AssertionResult Near(Vector3 actual, Vector3 expected, float tol = 1e-5f) {
    if ((actual - expected).magnitude() <= tol) return ::testing::AssertionSuccess();
    // The actual value is printed with seven decimals, since a miss near the tolerance would look
    // equal with fewer.
    return ::testing::AssertionFailure() << fmt::format("{:.7f} {:.7f} {:.7f} != expected {}", actual.x, actual.y,
                                                        actual.z, expected);
}

// Each channel is held to the tolerance on its own, alpha included, so a colour with the right RGB
// but the wrong alpha fails.
inline ::testing::AssertionResult Near(Color actual, Color expected, float tol = 1e-6f) {
    const bool ok = std::fabs(actual.r - expected.r) <= tol && std::fabs(actual.g - expected.g) <= tol &&
                    std::fabs(actual.b - expected.b) <= tol && std::fabs(actual.a - expected.a) <= tol;
    if (ok) return ::testing::AssertionSuccess();
    return ::testing::AssertionFailure() << fmt::format("({:.7f}, {:.7f}, {:.7f}, {:.7f}) != expected {}", actual.r,
                                                        actual.g, actual.b, actual.a, expected);
}

// Same rotation (q and -q count as equal), within tol degrees.
inline ::testing::AssertionResult SameRotation(const Quaternion& actual, const Quaternion& expected,
                                               float tolDeg = 1e-3f) {
    // Comparing the angle between the rotations, not their components, is what makes q and -q
    // equal: their components all differ in sign.
    const float angle = Quaternion::Angle(actual, expected);
    if (angle <= tolDeg) return ::testing::AssertionSuccess();
    return ::testing::AssertionFailure() << fmt::format("{} differs from {} by {} degrees", actual, expected, angle);
}

// Angles equal modulo 360, within tol degrees.
inline ::testing::AssertionResult SameAngles(Vector3 actual, Vector3 expected, float tolDeg = 1e-3f) {
    for (int i = 0; i < 3; ++i) {
        // DeltaAngle takes the short way round, so 359.9999 and 0 are 0.0001 apart rather than
        // nearly 360.
        if (std::fabs(Mathf::DeltaAngle(actual[i], expected[i])) > tolDeg) {
            return ::testing::AssertionFailure()
                   << fmt::format("{:.5f} {:.5f} {:.5f} != expected {}", actual.x, actual.y, actual.z, expected);
        }
    }
    return ::testing::AssertionSuccess();
}

// A vector as part of a case's name: (0, -90, 0) → "0_minus90_0".
inline std::string VectorName(const Vector3& v) {
    using loomline::testing::CaseNumber;
    return CaseNumber(v.x) + "_" + CaseNumber(v.y) + "_" + CaseNumber(v.z);
}

}  // namespace loom::test
