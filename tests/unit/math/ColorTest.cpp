// Colours: the HSV model behind the derived shadow and rim colours, byte colours from palettes, and
// "#RRGGBBAA" strings from data files.
#include <gtest/gtest.h>

#include <fmt/format.h>

#include "Near.h"
#include "platform/math/Color.h"
#include "platform/math/Color32.h"

namespace loom {
namespace {

using test::Near;

// The game derives a shadow colour by setting the HSV value to 0.6 and a rim colour by setting the HSV
// saturation to 0.25; these helpers do the same through the public conversions.
Color WithValue(Color c, float value) {
    // The three floats are left unset because RGBToHSV writes them through its reference
    // parameters. HSVToRGB takes no alpha, so the result comes back with alpha 1 whatever the
    // input had.
    float h, s, v;
    Color::RGBToHSV(c, h, s, v);
    // Hue and saturation stay, so the channels keep their proportions. Sky (0.2, 0.4, 0.8) has
    // value 0.8, so going to 0.6 scales each channel by 0.75 and gives (0.15, 0.3, 0.6).
    return Color::HSVToRGB(h, s, value);
}

Color WithSaturation(Color c, float saturation) {
    float h, s, v;
    Color::RGBToHSV(c, h, s, v);
    // The value, which is the largest channel, stays and the other channels move towards or away
    // from it. Red has value 1, so at saturation 0.25 its two empty channels rise to 1 - 0.25 =
    // 0.75.
    return Color::HSVToRGB(h, saturation, v);
}

// One row drives both Hsv tests. Hue is a fraction of a full turn from 0 to 1, not degrees, so
// green is 1/3 and blue is 2/3.
struct HsvCase {
    const char* name;
    Color rgb;
    float h, s, v;
    Color shadow;  // value 0.6
    Color rim;     // saturation 0.25
};

class Hsv : public ::testing::TestWithParam<HsvCase> {};

TEST_P(Hsv, ConvertsBothWays) {
    const HsvCase& c = GetParam();
    // Hue, saturation and value are at least 0 in each row, so starting at -1 exposes an output
    // the conversion forgot to write.
    float h = -1, s = -1, v = -1;
    Color::RGBToHSV(c.rgb, h, s, v);
    EXPECT_NEAR(h, c.h, 1e-6f);
    EXPECT_NEAR(s, c.s, 1e-6f);
    EXPECT_NEAR(v, c.v, 1e-6f);
    // The expected colour is rebuilt with alpha 1 because HSV carries no alpha; comparing with
    // c.rgb directly would fail for the half-transparent row.
    EXPECT_TRUE(Near(Color::HSVToRGB(h, s, v), Color(c.rgb.r, c.rgb.g, c.rgb.b, 1.0f)));
}

TEST_P(Hsv, DerivesShadowAndRimColours) {
    const HsvCase& c = GetParam();
    EXPECT_TRUE(Near(WithValue(c.rgb, 0.6f), c.shadow));
    EXPECT_TRUE(Near(WithSaturation(c.rgb, 0.25f), c.rim));
}

// Hue and saturation come from the largest and smallest channels. For sky those are 0.8 and 0.2,
// so saturation is 0.6 / 0.8 = 0.75. Blue is largest, so hue is (4 + (0.2 - 0.4) / 0.6) / 6 =
// 11/18.
INSTANTIATE_TEST_SUITE_P(
    Color, Hsv,
    ::testing::Values(
        HsvCase{"red", {1, 0, 0, 1}, 0, 1, 1, {0.6f, 0, 0, 1}, {1, 0.75f, 0.75f, 1}},
        // A grey has hue 0, so raising its saturation tints it red.
        HsvCase{"grey", {0.5f, 0.5f, 0.5f, 1}, 0, 0, 0.5f, {0.6f, 0.6f, 0.6f, 1}, {0.5f, 0.375f, 0.375f, 1}},
        HsvCase{"black", {0, 0, 0, 1}, 0, 0, 0, {0.6f, 0.6f, 0.6f, 1}, {0, 0, 0, 1}},
        HsvCase{"dark teal", {0, 0.5f, 0.5f, 1}, 0.5f, 1, 0.5f, {0, 0.6f, 0.6f, 1}, {0.375f, 0.5f, 0.5f, 1}},
        HsvCase{"green", {0, 1, 0, 1}, 1.0f / 3.0f, 1, 1, {0, 0.6f, 0, 1}, {0.75f, 1, 0.75f, 1}},
        HsvCase{"blue", {0, 0, 1, 1}, 2.0f / 3.0f, 1, 1, {0, 0, 0.6f, 1}, {0.75f, 0.75f, 1, 1}},
        HsvCase{"magenta", {1, 0, 1, 1}, 5.0f / 6.0f, 1, 1, {0.6f, 0, 0.6f, 1}, {1, 0.75f, 1, 1}},
        // Alpha is ignored on the way in and always 1 on the way out.
        HsvCase{"half-transparent orange", {1, 0.5f, 0, 0.5f}, 1.0f / 12.0f, 1, 1, {0.6f, 0.3f, 0, 1},
                {1, 0.875f, 0.75f, 1}},
        HsvCase{"sky", {0.2f, 0.4f, 0.8f, 1}, 11.0f / 18.0f, 0.75f, 0.8f, {0.15f, 0.3f, 0.6f, 1},
                {0.6f, 0.6666667f, 0.8f, 1}}),
    [](const ::testing::TestParamInfo<HsvCase>& p) {
        // GoogleTest accepts only letters, digits and underscores in a generated test name, so
        // "dark teal" becomes "dark_teal". Names must also stay distinct after this replacement.
        std::string n = p.param.name;
        // The cast matters because isalnum is undefined for negative values other than EOF, and
        // plain char may be signed.
        for (char& ch : n) ch = std::isalnum(static_cast<unsigned char>(ch)) ? ch : '_';
        return n;
    });

// Steps of 0.1 give 11 * 11 * 11 = 1331 colours, including greys, where hue has no natural value,
// and ties between channels. ASSERT stops at the first bad colour instead of reporting hundreds.
TEST(Color, HsvRoundTripOverAGrid) {
    for (int r = 0; r <= 10; ++r) {
        for (int g = 0; g <= 10; ++g) {
            for (int b = 0; b <= 10; ++b) {
                const Color c(r / 10.0f, g / 10.0f, b / 10.0f);
                float h, s, v;
                Color::RGBToHSV(c, h, s, v);
                ASSERT_GE(h, 0.0f);
                ASSERT_LE(h, 1.0f);
                ASSERT_GE(s, 0.0f);
                ASSERT_LE(s, 1.0f);
                // The tolerance is twice Near's default for colours, leaving room for rounding in
                // two conversions. The three-argument constructor sets alpha to 1, which matches
                // what HSVToRGB returns.
                ASSERT_TRUE(Near(Color::HSVToRGB(h, s, v), c, 2e-6f)) << fmt::format("{}", c);
            }
        }
    }
}

// By default a value above 1 is kept for HDR colours, while passing false limits the result to 1.
// Hue wraps, so 1 is red again and -1/6 is the same as 5/6, magenta.
TEST(Color, HsvToRgbHdrAndHueWrap) {
    EXPECT_TRUE(Near(Color::HSVToRGB(0, 0, 2), {2, 2, 2, 1}));
    EXPECT_TRUE(Near(Color::HSVToRGB(0, 0.5f, 2), {2, 1, 1, 1}));
    // The limit applies to the finished channels, not to the value going in: (2, 1, 1) becomes (1,
    // 1, 1). Limiting the value first would give (1, 0.5, 0.5).
    EXPECT_TRUE(Near(Color::HSVToRGB(0, 0.5f, 2, false), {1, 1, 1, 1}));
    EXPECT_TRUE(Near(Color::HSVToRGB(0, 0, 1.5f, false), {1, 1, 1, 1}));
    EXPECT_TRUE(Near(Color::HSVToRGB(1, 1, 1), Color::red()));
    EXPECT_TRUE(Near(Color::HSVToRGB(-1.0f / 6.0f, 1, 1), Color::magenta()));
}

TEST(Color, DefaultIsTransparentBlackAndArithmeticCoversAlpha) {
    EXPECT_EQ(Color(), Color(0, 0, 0, 0));
    EXPECT_EQ(Color(0.1f, 0.2f, 0.3f).a, 1.0f);
    EXPECT_EQ(Color(1, 0.5f, 0.25f, 1) * Color(0.5f, 0.5f, 0.5f, 0.5f), Color(0.5f, 0.25f, 0.125f, 0.5f));
    EXPECT_EQ(2.0f * Color(0.25f, 0.5f, 0, 0.5f), Color(0.5f, 1, 0, 1));
    EXPECT_EQ(Color::Lerp(Color::black(), Color::white(), 2.0f), Color::white());
    // Without a clamp the factor extrapolates past the second colour: 0 + 2 * 0.5 = 1 in each
    // channel, alpha included.
    EXPECT_EQ(Color::LerpUnclamped(Color::clear(), Color(0.5f, 0.5f, 0.5f, 0.5f), 2.0f), Color(1, 1, 1, 1));
    EXPECT_NEAR(Color::white().grayscale(), 1.0f, 1e-6f);
    EXPECT_EQ(fmt::format("{}", Color(1, 0.5f, 0.25f, 1)), "(1.00, 0.50, 0.25, 1.00)");
}

TEST(Color32, BytesBecomeFloatsByDividingBy255) {
    EXPECT_EQ(static_cast<Color>(Color32(51, 0, 255, 102)), Color(0.2f, 0.0f, 1.0f, 0.4f));
    // Every byte survives the trip to float and back.
    for (int i = 0; i < 256; ++i) {
        const auto b = static_cast<std::uint8_t>(i);
        const Color32 c(b, b, b, b);
        // ASSERT_EQ allows no tolerance: a palette byte must come back as exactly the same byte.
        ASSERT_EQ(Color32(static_cast<Color>(c)), c) << i;
        ASSERT_EQ(static_cast<Color>(c).r, i / 255.0f);
    }
}

TEST(Color32, FloatsAreClampedAndRounded) {
    // 0.5 * 255 is 127.5 and rounds up to 128, where truncation would give 127. Channels outside 0
    // to 1 are held at 0 or 255 rather than wrapping round in a byte.
    EXPECT_EQ(Color32(Color(0.2f, 1.5f, -0.2f, 0.5f)), Color32(51, 255, 0, 128));
    // These values sit just either side of a half: 0.0019 * 255 = 0.48 gives 0, 0.0021 * 255 =
    // 0.54 gives 1, and 0.998 * 255 = 254.49 gives 254.
    EXPECT_EQ(Color32(Color(0.0019f, 0.0021f, 0.998f, 1)), Color32(0, 1, 254, 255));
}

// Six digits mean an opaque colour, with alpha filled in as 255; eight digits supply alpha last.
// Lower case digits are accepted too.
TEST(Color32, ParsesHex) {
    const struct {
        const char* text;
        Color32 expected;
    } good[] = {{"#FF8000", {255, 128, 0, 255}},
                {"#11223344", {0x11, 0x22, 0x33, 0x44}},
                {"#abcdef", {0xAB, 0xCD, 0xEF, 255}},
                {"#00000000", {0, 0, 0, 0}}};
    for (const auto& g : good) {
        Color32 out;
        EXPECT_TRUE(Color32::FromHex(g.text, out)) << g.text;
        EXPECT_EQ(out, g.expected) << g.text;
    }
}

TEST(Color32, RejectsMalformedHexAndLeavesTheOutputAlone) {
    // Besides wrong lengths and a missing hash, "#FF 000" and "#-F8000" have a valid length but
    // hold a space or a sign. Number parsers such as strtol accept both in front of digits, so
    // each character has to be checked as a hex digit.
    const char* bad[] = {"",         "#",         "FF8000",   "FF8000FF", "#FF800",   "#FF80001",
                         "#FF8000FFF", "#GG0000", "#FF 000", " #FF8000", "#FF8000 ", "#-F8000"};
    for (const char* text : bad) {
        // Four different bytes make even a partial write visible, so a caller can keep a default
        // colour in place when parsing fails.
        Color32 out(1, 2, 3, 4);
        EXPECT_FALSE(Color32::FromHex(text, out)) << '"' << text << '"';
        EXPECT_EQ(out, Color32(1, 2, 3, 4)) << text;
    }
}

TEST(Color32, WritesUpperCaseHexWithAlpha) {
    EXPECT_EQ(Color32(255, 128, 0, 255).ToHex(), "#FF8000FF");
    // Bytes below 16 keep their leading zero, 0x0a as "0A" and 0x01 as "01"; otherwise the string
    // would be too short for FromHex.
    EXPECT_EQ(Color32(0x0a, 0xbc, 0x01, 0x7f).ToHex(), "#0ABC017F");
    Color32 back;
    ASSERT_TRUE(Color32::FromHex(Color32(9, 99, 199, 250).ToHex(), back));
    EXPECT_EQ(back, Color32(9, 99, 199, 250));
}

}  // namespace
}  // namespace loom
