// The browser's vibration patterns: every preset is felt (a positive pulse, within what browsers play),
// and the glide's continuous vibration is a hum whose pulses follow its intensity.
#include <gtest/gtest.h>

#include <cmath>
#include <limits>

#include "platform/web/VibrationHapticsBackend.h"

namespace loom::web {
namespace {

using Backend = VibrationHapticsBackend;

// Calls PatternFor for presets and continuous requests and checks the returned step array, with no
// device involved. Steps alternate pulse and pause in milliseconds, starting with a pulse, so an
// odd count means the last step is a pulse too. The preset and hum tests share this helper, whose
// ASSERTs bound count before the loop indexes steps.
void ExpectPlayable(const Backend::Pattern& p, const char* what) {
    ASSERT_GT(p.count, 0) << what;
    ASSERT_LE(p.count, Backend::kMostSteps) << what;
    for (int i = 0; i < p.count; ++i) {
        EXPECT_GT(p.steps[i], 0) << what << " step " << i;
        EXPECT_LE(p.steps[i], Backend::kLongestMs) << what << " step " << i;
    }
    EXPECT_EQ(p.count % 2, 1) << what << ": a pattern ends on a pulse";
}

TEST(VibrationHapticsBackend, EveryPresetIsAPatternABrowserPlays) {
    for (HapticPreset preset : {HapticPreset::LightImpact, HapticPreset::MediumImpact, HapticPreset::Success,
                                HapticPreset::Failure})
        ExpectPlayable(Backend::PatternFor(preset), "preset");
    EXPECT_LT(Backend::PatternFor(HapticPreset::LightImpact).steps[0],
              Backend::PatternFor(HapticPreset::MediumImpact).steps[0]);
}

TEST(VibrationHapticsBackend, TheContinuousHumFollowsItsIntensity) {
    ContinuousHaptic glide;
    glide.intensity = 0.16f;
    glide.duration = 600.0f;
    const Backend::Pattern soft = Backend::PatternFor(glide);
    ExpectPlayable(soft, "soft");
    glide.intensity = 0.6f;
    const Backend::Pattern firm = Backend::PatternFor(glide);
    ExpectPlayable(firm, "firm");
    EXPECT_LT(soft.steps[0], firm.steps[0]) << "a stronger hum has longer pulses";
    // One pulse plus the pause after it is the period. Intensity only shifts the split between the
    // two, so the sums match while the pulses differ.
    EXPECT_EQ(soft.steps[0] + soft.steps[1], firm.steps[0] + firm.steps[1]) << "at the same pace";
    glide.intensity = 1.0f;
    glide.duration = 0.4f;
    const Backend::Pattern full = Backend::PatternFor(glide);
    // At full intensity no pause is left, so the hum is one unbroken pulse: 0.4 seconds becomes
    // 400 ms.
    ASSERT_EQ(full.count, 1);
    EXPECT_EQ(full.steps[0], 400);
}

TEST(VibrationHapticsBackend, AContinuousRequestThatCannotBeFeltPlaysNothing) {
    const float nan = std::numeric_limits<float>::quiet_NaN();
    // Pairs of intensity and duration. NaN fails every ordered comparison, and an infinite
    // duration has no millisecond count, so both need their own rows.
    const float cases[][2] = {{0.5f, 0.0f}, {0.5f, -1.0f}, {0.0f, 2.0f}, {nan, 2.0f}, {0.5f, nan},
                              {0.5f, std::numeric_limits<float>::infinity()}};
    for (const auto& c : cases) {
        ContinuousHaptic h;
        h.intensity = c[0];
        h.duration = c[1];
        EXPECT_EQ(Backend::PatternFor(h).count, 0) << c[0] << " " << c[1];
    }
}

}  // namespace
}  // namespace loom::web
