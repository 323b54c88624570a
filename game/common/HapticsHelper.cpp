// HapticsHelper: pulses mapped to the haptics presets.
#include "game/common/HapticsHelper.h"

#include "game/profile/GameSettingsManager.h"
#include "platform/services/Haptics.h"

namespace loomline {

namespace {

// One-shots never fall back to the plain buzzer or rumble a controller.
constexpr loom::HapticOptions kPulseOptions{.fallbackVibration = false, .rumble = false, .fullIntensity = false};
// The glide plays at full strength, without rumble; it is stopped the same way.
constexpr loom::HapticOptions kContinuousOptions{.fallbackVibration = false, .rumble = false, .fullIntensity = true};

void Pulse(loom::HapticPreset preset) {
    if (HapticsHelper::VibrationAllowed()) loom::Haptics::PlayPreset(preset, kPulseOptions);
}

}  // namespace

// Without the settings component in the scene there is no switch to ask, and nothing is felt.
bool HapticsHelper::VibrationAllowed() {
    GameSettingsManager* settings = GameSettingsManager::Instance;
    return settings && settings->GetVibrationIsEnabled() > 0;
}

void HapticsHelper::ShortLightPulse() { Pulse(loom::HapticPreset::LightImpact); }
void HapticsHelper::MidLightPulse() { Pulse(loom::HapticPreset::MediumImpact); }
void HapticsHelper::LevelFail() { Pulse(loom::HapticPreset::Failure); }
void HapticsHelper::LevelSuccess() { Pulse(loom::HapticPreset::Success); }

void HapticsHelper::StartContinuousHaptic() {
    loom::ContinuousHaptic glide;
    glide.intensity = 0.16f;
    glide.sharpness = 0.08f;
    glide.duration = 600.0f;
    glide.fallbackPreset = std::nullopt;  // no stand-in preset on older phones
    loom::Haptics::PlayContinuous(glide, kContinuousOptions);
}

void HapticsHelper::StopContinous() { loom::Haptics::StopContinuous(kContinuousOptions); }

}  // namespace loomline
