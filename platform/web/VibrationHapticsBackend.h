// VibrationHapticsBackend: the game's haptics in the browser, through the page's vibration API
// (navigator.vibrate). Phones that have it buzz; browsers without it (desktop, some phones) do nothing.
// The API knows only on/off patterns in milliseconds, so each preset is a short pattern and a
// continuous vibration is one pulse of its duration, stopped early by StopContinuous.
#pragma once

#include "platform/services/HapticsBackend.h"

namespace loom::web {

class VibrationHapticsBackend final : public HapticsBackend {
public:
    void PlayPreset(HapticPreset preset, const HapticOptions& options) override;
    void PlayContinuous(const ContinuousHaptic& haptic, const HapticOptions& options) override;
    void StopContinuous(const HapticOptions& options) override;

    // The pattern a preset plays: on, off, on... in milliseconds; `count` entries are used.
    struct Pattern {
        int steps[4] = {};
        int count = 0;
    };
    static Pattern PatternFor(HapticPreset preset);
};

}  // namespace loom::web
