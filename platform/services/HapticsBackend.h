// What a device's vibration facility must offer the game: one-shot presets, one continuous vibration and
// a way to stop it. Each platform supplies one backend (the desktop recorder, the browser's vibration
// API); Haptics forwards to whichever is installed.
#pragma once

#include <optional>

namespace loom {

// The one-shot feelings the game asks for.
enum class HapticPreset { LightImpact, MediumImpact, Success, Failure };

// How a request may be carried out on devices that lack the rich facility.
struct HapticOptions {
    bool fallbackVibration = true;  // fall back to the device's plain vibration
    bool rumble = true;             // also rumble a connected game controller
    bool fullIntensity = false;     // continuous only: play at the device's full strength scale
};

// A continuous vibration. Intensity and sharpness are in [0, 1]; duration in seconds.
struct ContinuousHaptic {
    float intensity = 1.0f;
    float sharpness = 1.0f;
    float duration = 1.0f;
    std::optional<HapticPreset> fallbackPreset;  // played instead on devices without continuous haptics
};

class HapticsBackend {
public:
    virtual ~HapticsBackend() = default;
    virtual void PlayPreset(HapticPreset preset, const HapticOptions& options) = 0;
    virtual void PlayContinuous(const ContinuousHaptic& haptic, const HapticOptions& options) = 0;
    // Stopping when nothing runs must be harmless.
    virtual void StopContinuous(const HapticOptions& options) = 0;
};

}  // namespace loom
