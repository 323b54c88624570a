// Animation curves: Hermite segments that pass through their keys with the authored slopes, and hold
// the end values outside the keys.
#include <gtest/gtest.h>

#include <limits>

#include "platform/animation/AnimationCurve.h"
#include "platform/data/DataError.h"
#include "platform/data/Json.h"
#include "platform/data/LoadContext.h"
#include "tests/support/CaseNames.h"

namespace loom {
namespace {

TEST(AnimationCurveTest, PassesThroughItsKeysAndHoldsTheEndValuesOutside) {
    // A key is written as time, value, slope on arriving and slope on leaving. The two sides of a
    // key may differ.
    const AnimationCurve c{{0, 1, 0, -3}, {0.5f, 0.25f, 2, 2}, {2, 4, 0, 0}};
    EXPECT_FLOAT_EQ(c.Evaluate(0), 1);
    EXPECT_FLOAT_EQ(c.Evaluate(0.5f), 0.25f);
    EXPECT_FLOAT_EQ(c.Evaluate(2), 4);
    EXPECT_FLOAT_EQ(c.Evaluate(-10), 1);
    EXPECT_FLOAT_EQ(c.Evaluate(99), 4);
}

TEST(AnimationCurveTest, LeavesAndReachesKeysAlongTheirTangentsWhateverTheSpan) {
    // Slopes are value per unit of time: a segment two units long still starts with slope 1.5.
    const AnimationCurve c{{1, 0, 0, 1.5f}, {3, 2, -0.5f, 0}};
    // The step is small enough for a difference quotient to stand for the slope. At the start it
    // gives about 1.50025, at the end about -0.49875, both within 0.005. If the tangents were not
    // scaled by the two-unit span, the first would be near 0.75.
    const float h = 1e-3f;
    EXPECT_NEAR((c.Evaluate(1 + h) - c.Evaluate(1)) / h, 1.5f, 5e-3f);
    EXPECT_NEAR((c.Evaluate(3) - c.Evaluate(3 - h)) / h, -0.5f, 5e-3f);
}

// One row of the table: the curve is evaluated at time, and what also gives the test its name.
struct CurveCase {
    const char* what;
    AnimationCurve curve;
    float time;
    float expected;
};

class AnimationCurveCases : public ::testing::TestWithParam<CurveCase> {};

TEST_P(AnimationCurveCases, Evaluates) {
    EXPECT_NEAR(GetParam().curve.Evaluate(GetParam().time), GetParam().expected, 1e-6f) << GetParam().what;
}

constexpr float kInf = std::numeric_limits<float>::infinity();

// Smoothstep at a quarter is 0.25² × (3 − 2 × 0.25) = 0.15625. In the bent case both values are 0
// and each tangent adds 2 × 0.125 at the middle, giving 0.5. The line falls by 2 over 4 units, so
// at 1 it stands at 0.5.
INSTANTIATE_TEST_SUITE_P(
    Shapes, AnimationCurveCases,
    ::testing::Values(
        CurveCase{"empty curve", AnimationCurve{}, 0.3f, 0},
        CurveCase{"single key", AnimationCurve{{5, 7}}, -1, 7},
        CurveCase{"flat tangents: smoothstep at a quarter", AnimationCurve::EaseInOut(0, 0, 1, 1), 0.25f, 0.15625f},
        CurveCase{"flat tangents: halfway", AnimationCurve::EaseInOut(0, 0, 1, 1), 0.5f, 0.5f},
        CurveCase{"line", AnimationCurve::Linear(0, 1, 4, -1), 1, 0.5f},
        CurveCase{"tangents bend the middle", AnimationCurve{{0, 0, 0, 2}, {1, 0, -2, 0}}, 0.5f, 0.5f},
        CurveCase{"keys given out of order are sorted", AnimationCurve{{1, 1, 1, 1}, {0, 0, 1, 1}}, 0.5f, 0.5f},
        CurveCase{"infinite out tangent holds the earlier value",
             AnimationCurve{{0, 3, 0, kInf}, {1, 9, 0, 0}}, 0.99f, 3},
        CurveCase{"infinite in tangent holds too", AnimationCurve{{0, 3, 0, 0}, {1, 9, kInf, 0}}, 0.5f, 3},
        CurveCase{"constant", AnimationCurve::Constant(0, 1, 0.4f), 0.7f, 0.4f}),
    loomline::testing::NamedBy([](const CurveCase& c) { return c.what; }));

TEST(AnimationCurveTest, AddKeyKeepsTimeOrderAndReplacesAKeyAtTheSameTime) {
    AnimationCurve c{{0, 0}, {2, 2}};
    // AddKey returns the index of the key. The second call has the same time, so the length stays
    // 3 and the value becomes 6.
    EXPECT_EQ(c.AddKey({1, 5}), 1);
    EXPECT_EQ(c.AddKey({1, 6}), 1);
    ASSERT_EQ(c.length(), 3);
    EXPECT_FLOAT_EQ(c.Evaluate(1), 6);
    c.RemoveKey(1);
    EXPECT_EQ(c.length(), 2);
}

// Runs the codec directly on the parsed text. The name given to the context is the one that opens
// the error messages checked below.
AnimationCurve LoadCurve(const char* text) {
    LoadContext ctx(nullptr, "curve.json");
    AnimationCurve c;
    FieldCodec<AnimationCurve>::Load(AsValue(Json::parse(text)), c, ctx);
    return c;
}

std::string LoadError(const char* text) {
    try {
        LoadCurve(text);
    } catch (const DataError& e) {
        return e.what();
    }
    // Reached only when the curve loads; no expected message matches this text, so a bad curve
    // that is accepted fails its check.
    return "no error";
}

TEST(AnimationCurveDataTest, ReadsKeysAsPairsQuadruplesOrObjects) {
    // Tangents that are not given load as 0, both in a pair and in an object.
    const AnimationCurve c = LoadCurve(R"([[0, 1], [0.5, 2, 3, 4], {"time": 1, "value": 0, "inTangent": -1}])");
    EXPECT_EQ(c, (AnimationCurve{{0, 1, 0, 0}, {0.5f, 2, 3, 4}, {1, 0, -1, 0}}));
    EXPECT_EQ(LoadCurve(R"({"keys": [[0, 1]]})"), (AnimationCurve{{0, 1}}));
}

TEST(AnimationCurveDataTest, BadCurvesNameTheFileAndTheKey) {
    // Files are stricter than code: the constructor sorts its keys and AddKey replaces one at an
    // equal time, but a loaded curve with a repeated or earlier time is refused. The number after
    // the slash is the key's index from 0.
    EXPECT_EQ(LoadError(R"([[0, 1], [0, 2]])"), "curve.json: /1: keys must be in increasing time order");
    EXPECT_NE(LoadError(R"([[0, 1, 2]])").find("curve.json: /0: expected a key"), std::string::npos);
    EXPECT_NE(LoadError(R"([{"time": 0, "valu": 1}])").find("curve.json: /0/valu: unknown key"), std::string::npos);
    EXPECT_NE(LoadError(R"([[0, "x"]])").find("curve.json: /0/1: expected a number"), std::string::npos);
    EXPECT_NE(LoadError(R"(3)").find("curve.json: expected an animation curve"), std::string::npos);
}

}  // namespace
}  // namespace loom
