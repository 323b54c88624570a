// The shared helpers: the unclamped remap, the HSV colour changes with their exact results, and the
// seeded in-place shuffle.
#include <gtest/gtest.h>

#include <algorithm>
#include <cmath>
#include <limits>

#include "game/common/ExtensionMethods.h"
#include "game/common/IListExtensions.h"
#include "platform/core/Random.h"

namespace loomline {
namespace {

using loom::Color;

// The fields follow the argument order of Remap: the value, both ends of the source range, then
// both ends of the target range.
struct RemapCase {
    float value, from1, to1, from2, to2, expected;
};

TEST(Remap, IsLinearAndNotClamped) {
    // The value's share of the source range is carried over to the target range. For -5 in 0 to 10
    // the share is -0.5, which gives 100 - 0.5 * 100 = 50, below the target range. A target may
    // also run downwards: 3 lies halfway from 2 to 4, so 10 to 0 gives 5.
    const RemapCase cases[] = {
        {540, 0, 1080, 0, 2160, 1080},
        {1000, 0, 1080, 0, 1080, 1000},
        {20, 0, 15, 0, 1, 20.0f / 15.0f},
        {-5, 0, 10, 100, 200, 50},
        {3, 2, 4, 10, 0, 5},
    };
    for (const RemapCase& c : cases)
        EXPECT_FLOAT_EQ(ExtensionMethods::Remap(c.value, c.from1, c.to1, c.from2, c.to2), c.expected)
            << c.value << " from [" << c.from1 << ", " << c.to1 << "] to [" << c.from2 << ", " << c.to2 << "]";
}

TEST(Remap, AnEmptySourceRangeGivesWhatFloatingPointGives) {
    // With both source ends at 0 the width is 0: 1 / 0 gives infinity and 0 / 0 gives NaN. Callers
    // get these values and no fallback.
    EXPECT_TRUE(std::isinf(ExtensionMethods::Remap(1, 0, 0, 0, 1)));
    EXPECT_TRUE(std::isnan(ExtensionMethods::Remap(0, 0, 0, 0, 1)));
}

struct HsvCase {
    const char* name;
    Color input;
    // A plain function pointer, which works because the lambdas in the table capture nothing; each
    // amount is written inside its lambda.
    Color (*change)(Color);
    Color expected;
};

// Red has saturation 1 and value 1, so at saturation 0.25 the other channels rise to 1 * (1 -
// 0.25) = 0.75. Grey has no hue of its own and is treated as hue 0, so full saturation turns it
// into red at value 0.5. Alpha is not carried through: an input of 0.5 comes back as 1.
const HsvCase kHsvCases[] = {
    {"RedSaturationToAQuarter", Color::red(), [](Color c) { return ExtensionMethods::ChangeSaturationTo(c, 0.25f); },
     {1, 0.75f, 0.75f, 1}},
    {"RedBrightnessToSixTenths", Color::red(), [](Color c) { return ExtensionMethods::ChangeBrightnessTo(c, 0.6f); },
     {0.6f, 0, 0, 1}},
    {"RedSaturationHalved", Color::red(), [](Color c) { return ExtensionMethods::ChangeSaturationToHalf(c); },
     {1, 0.5f, 0.5f, 1}},
    {"BlackStaysBlack", Color::black(), [](Color c) { return ExtensionMethods::ChangeSaturationTo(c, 0.25f); },
     {0, 0, 0, 1}},
    {"GreyKeepsHueZero", {0.5f, 0.5f, 0.5f, 1}, [](Color c) { return ExtensionMethods::ChangeSaturationTo(c, 1.0f); },
     {0.5f, 0, 0, 1}},
    {"HalfTransparentComesBackOpaque", {0, 0, 1, 0.5f},
     [](Color c) { return ExtensionMethods::ChangeBrightnessTo(c, 1.0f); }, {0, 0, 1, 1}},
    {"HalfTransparentSaturationHalved", {1, 0, 0, 0.5f},
     [](Color c) { return ExtensionMethods::ChangeSaturationToHalf(c); }, {1, 0.5f, 0.5f, 1}},
    {"ValueAbove1IsNotClamped", {0, 1, 0, 1}, [](Color c) { return ExtensionMethods::ChangeBrightnessTo(c, 1.5f); },
     {0, 1.5f, 0, 1}},
};

class HsvChange : public ::testing::TestWithParam<HsvCase> {};

TEST_P(HsvChange, GivesTheExactColour) {
    const HsvCase& c = GetParam();
    EXPECT_EQ(c.change(c.input), c.expected) << fmt::format("{}", c.change(c.input));
}

INSTANTIATE_TEST_SUITE_P(Colours, HsvChange, ::testing::ValuesIn(kHsvCases),
                         [](const auto& tp) { return std::string(tp.param.name); });

TEST(Shuffle, IsAPermutationThatFollowsTheSeed) {
    const std::vector<int> original = {1, 2, 3, 4, 5, 6, 7, 8};
    std::vector<int> a = original, b = original;
    // Seeded with the same number before each shuffle; otherwise the second would continue from
    // where the first left the generator.
    loom::Random::InitState(77);
    IListExtensions::Shuffle(a);
    loom::Random::InitState(77);
    IListExtensions::Shuffle(b);
    EXPECT_EQ(a, b);
    EXPECT_TRUE(std::is_permutation(a.begin(), a.end(), original.begin()));
    // A permutation may leave the list as it was, so this check depends on seed 77 giving a
    // different order.
    EXPECT_NE(a, original);
}

TEST(Shuffle, DrawsOncePerPositionButTheLast) {
    // The sizes 0 and 1 must draw nothing, and 5 entries draw four times, over 0 to 4, 1 to 4, 2
    // to 4 and 3 to 4.
    for (std::size_t count : {0u, 1u, 2u, 5u}) {
        std::vector<int> list(count, 0);
        loom::Random::InitState(3);
        IListExtensions::Shuffle(list);
        // The next number shows where the shuffle left the generator. Replaying the expected draws
        // from the same seed must lead to the same number, so an extra or missing draw shows up.
        const uint32_t afterShuffle = loom::Random::NextUInt();
        loom::Random::InitState(3);
        // Written as i + 1 < count because count is unsigned: count - 1 would wrap to a huge
        // number for the empty list.
        for (std::size_t i = 0; i + 1 < count; ++i) loom::Random::Range(static_cast<int>(i), static_cast<int>(count));
        EXPECT_EQ(afterShuffle, loom::Random::NextUInt()) << count << " entries";
    }
}

}  // namespace
}  // namespace loomline
