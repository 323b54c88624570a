// Haptic presets and continuous vibration as navigator.vibrate patterns.
#include "platform/web/VibrationHapticsBackend.h"

#include <emscripten.h>

#include <algorithm>
#include <cmath>

namespace loom::web {

namespace {
// Calls navigator.vibrate with the pattern's steps; ignored where the page has no vibration, and before
// the browser counted a first gesture (Chromium refuses the call then, with an error on the console; a
// finger that has not lifted yet is no gesture to it).
void Vibrate(const int* steps, int count) {
    EM_ASM({
        if (!navigator.vibrate) return;
        if (navigator.userActivation && !navigator.userActivation.hasBeenActive) return;
        var pattern = [];
        for (var i = 0; i < $1; ++i) pattern.push(HEAP32[($0 >> 2) + i]);
        try { navigator.vibrate(pattern.length == 1 ? pattern[0] : pattern); } catch (e) {}
    }, steps, count);
}
// One on/off period of the continuous train; short enough to feel as one hum, long enough for a motor
// to spin up in its on-part.
constexpr int kPeriodMs = 50;
constexpr int kShortestOnMs = 8;
}  // namespace

VibrationHapticsBackend::Pattern VibrationHapticsBackend::PatternFor(HapticPreset preset) {
    switch (preset) {
        case HapticPreset::LightImpact: return {{15}, 1};
        case HapticPreset::MediumImpact: return {{30}, 1};
        case HapticPreset::Success: return {{40, 60, 40, 60, 90}, 5};
        case HapticPreset::Failure: return {{120, 80, 200}, 3};
    }
    return {};
}

VibrationHapticsBackend::Pattern VibrationHapticsBackend::PatternFor(const ContinuousHaptic& haptic) {
    Pattern p;
    if (!std::isfinite(haptic.duration) || !std::isfinite(haptic.intensity) || haptic.duration <= 0 ||
        haptic.intensity <= 0)
        return p;
    const double ms = std::min<double>(haptic.duration * 1000.0, kLongestMs);
    const int on = std::clamp(static_cast<int>(std::lround(std::min(haptic.intensity, 1.0f) * kPeriodMs)),
                              kShortestOnMs, kPeriodMs);
    if (on >= kPeriodMs) return {{static_cast<int>(ms)}, 1};  // full strength: one long pulse
    // As many whole periods as fit in the time and in the pattern, the train ending on a pulse.
    const int periods = std::clamp(static_cast<int>(ms / kPeriodMs), 1, (kMostSteps + 1) / 2);
    for (int i = 0; i < periods; ++i) {
        p.steps[p.count++] = on;
        if (i + 1 < periods) p.steps[p.count++] = kPeriodMs - on;
    }
    return p;
}

void VibrationHapticsBackend::PlayPreset(HapticPreset preset, const HapticOptions&) {
    const Pattern p = PatternFor(preset);
    Vibrate(p.steps, p.count);
}

void VibrationHapticsBackend::PlayContinuous(const ContinuousHaptic& haptic, const HapticOptions& options) {
    if (haptic.fallbackPreset) {  // the page has no continuous haptics: the preset stands in when given
        PlayPreset(*haptic.fallbackPreset, options);
        return;
    }
    const Pattern p = PatternFor(haptic);
    if (p.count > 0) Vibrate(p.steps, p.count);
}

void VibrationHapticsBackend::StopContinuous(const HapticOptions&) {
    const int none = 0;
    Vibrate(&none, 1);
}

}  // namespace loom::web
