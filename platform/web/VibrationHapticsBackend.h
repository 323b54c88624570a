// VibrationHapticsBackend: the game's haptics in the browser, through the page's vibration API
// (navigator.vibrate). That API is the only vibration a page has, so it is the device's own haptics
// here, never a fallback: presets and the continuous vibration play whatever the request's fallback
// flag says. Phones that have it buzz; browsers without it (desktop, some phones) do nothing.
// The API knows only on/off patterns in milliseconds, so each preset is a short pattern, and a
// continuous vibration is a train of pulses whose on-share follows its intensity (the motor has one
// strength), as long as the pattern allows (kMostSteps), and stopped early by StopContinuous.
#pragma once

#include "platform/services/HapticsBackend.h"

namespace loom::web {

class VibrationHapticsBackend final : public HapticsBackend {
public:
    void PlayPreset(HapticPreset preset, const HapticOptions& options) override;
    void PlayContinuous(const ContinuousHaptic& haptic, const HapticOptions& options) override;
    void StopContinuous(const HapticOptions& options) override;

    // Browsers cut longer patterns (Chromium: 99 entries, 10 s per entry).
    static constexpr int kMostSteps = 99;
    static constexpr int kLongestMs = 10000;

    // A vibration pattern: on, off, on... in milliseconds; `count` entries are used.
    struct Pattern {
        int steps[kMostSteps] = {};
        int count = 0;
    };
    static Pattern PatternFor(HapticPreset preset);
    // Empty when the request cannot be felt (no time, no intensity, not a number).
    static Pattern PatternFor(const ContinuousHaptic& haptic);
};

}  // namespace loom::web
