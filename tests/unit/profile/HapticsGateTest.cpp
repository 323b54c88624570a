// HapticsHelper: every pulse is gated by the vibration switch; the glide's continuous vibration is not.
#include <gtest/gtest.h>

#include <optional>

#include "ProfileFixture.h"
#include "game/common/HapticsHelper.h"
#include "game/profile/GameSettingsManager.h"
#include "platform/services/Haptics.h"
#include "platform/services/HapticsRecorder.h"

namespace loomline::testing {
namespace {

using loom::HapticPreset;
using Kind = loom::HapticRequest::Kind;

// Puts a recorder behind the haptics layer and checks which requests reach it for a given value of
// the vibration switch. The helper's functions are static, so a test steers them only through the
// store and through the presence of the settings component. The recorder keeps requests in call
// order, and the tests rely on this when they read them by index.
class HapticsGate : public ProfileTest {
protected:
    // This override hides the base version, which must be called for the store and scene to exist.
    void SetUp() override {
        ProfileTest::SetUp();
        loom::Haptics::SetBackend(&recorder);
    }
    void TearDown() override {
        // The backend is global while the recorder dies with the fixture, so it is detached before
        // the pointer can dangle.
        loom::Haptics::SetBackend(nullptr);
        ProfileTest::TearDown();
    }
    // The order of the calls is the order of the expected presets further down.
    void EveryPulse() {
        HapticsHelper::ShortLightPulse();
        HapticsHelper::MidLightPulse();
        HapticsHelper::LevelFail();
        HapticsHelper::LevelSuccess();
    }
    loom::HapticsRecorder recorder;
};

struct GateCase {
    std::optional<int> stored;
    bool plays;
};

TEST_F(HapticsGate, PulsesPlayOnlyWhileTheSwitchReadsAboveZero) {
    Add<GameSettingsManager>();
    // The case without a stored value must stay first: the store is not emptied between cases, so
    // later it would read the previous value.
    const GateCase cases[] = {{std::nullopt, true}, {1, true}, {2, true}, {0, false}, {-1, false}};
    for (const GateCase& c : cases) {
        if (c.stored) store.SetInt("VibrationEnabled", *c.stored);
        recorder.Clear();
        EveryPulse();
        // 999 only labels the unset case in the message.
        EXPECT_EQ(recorder.Requests().size(), c.plays ? 4u : 0u) << "stored " << c.stored.value_or(999);
    }
}

TEST_F(HapticsGate, PulsesMapToTheirPresetsWithoutFallbackOrRumble) {
    Add<GameSettingsManager>();
    EveryPulse();
    const HapticPreset expected[] = {HapticPreset::LightImpact, HapticPreset::MediumImpact, HapticPreset::Failure,
                                     HapticPreset::Success};
    ASSERT_EQ(recorder.Requests().size(), 4u);
    for (std::size_t i = 0; i < 4; ++i) {
        const auto& r = recorder.Requests()[i];
        EXPECT_EQ(r.kind, Kind::Preset);
        EXPECT_EQ(r.preset, expected[i]);
        EXPECT_FALSE(r.options.fallbackVibration);
        EXPECT_FALSE(r.options.rumble);
    }
}

TEST_F(HapticsGate, TheGlideVibratesEvenWithVibrationOff) {
    Add<GameSettingsManager>()->SetVibrationIsEnabled(0);
    HapticsHelper::MidLightPulse();
    HapticsHelper::StartContinuousHaptic();
    EXPECT_TRUE(recorder.ContinuousRunning());
    HapticsHelper::StopContinous();
    HapticsHelper::StopContinous();  // nothing running: harmless

    // One start and two stops. The pulse was blocked by the switch and left no request, so the
    // start is at index 0, while the second stop is recorded although nothing was running.
    ASSERT_EQ(recorder.Requests().size(), 3u);
    const auto& start = recorder.Requests()[0];
    EXPECT_EQ(start.kind, Kind::ContinuousStart);
    EXPECT_FLOAT_EQ(start.continuous.intensity, 0.16f);
    EXPECT_FLOAT_EQ(start.continuous.sharpness, 0.08f);
    EXPECT_FLOAT_EQ(start.continuous.duration, 600.0f);
    EXPECT_FALSE(start.continuous.fallbackPreset.has_value());
    EXPECT_TRUE(start.options.fullIntensity);
    EXPECT_FALSE(start.options.rumble);
    EXPECT_EQ(recorder.Requests()[1].kind, Kind::ContinuousStop);
    EXPECT_FALSE(recorder.ContinuousRunning());
}

// The store is as empty as in the first gate case, where pulses do play. The only difference is
// that no settings component was added.
TEST_F(HapticsGate, WithoutTheSettingsComponentNothingIsFelt) {
    EveryPulse();
    EXPECT_TRUE(recorder.Requests().empty());
}

}  // namespace
}  // namespace loomline::testing
