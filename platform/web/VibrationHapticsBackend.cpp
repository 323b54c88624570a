// Haptic presets and continuous vibration as navigator.vibrate patterns.
#include "platform/web/VibrationHapticsBackend.h"

#include <emscripten.h>

#include <algorithm>
#include <cmath>

namespace loom::web {

namespace {
// Calls navigator.vibrate with up to four steps; ignored where the page has no vibration.
void Vibrate(const int* steps, int count) {
    EM_ASM({
        if (!navigator.vibrate) return;
        var pattern = [];
        for (var i = 0; i < $1; ++i) pattern.push(HEAP32[($0 >> 2) + i]);
        try { navigator.vibrate(pattern.length == 1 ? pattern[0] : pattern); } catch (e) {}
    }, steps, count);
}
constexpr float kLongestSeconds = 10.0f;  // a continuous request longer than this is cut
}  // namespace

VibrationHapticsBackend::Pattern VibrationHapticsBackend::PatternFor(HapticPreset preset) {
    switch (preset) {
        case HapticPreset::LightImpact: return {{12}, 1};
        case HapticPreset::MediumImpact: return {{25}, 1};
        case HapticPreset::Success: return {{20, 60, 40}, 3};
        case HapticPreset::Failure: return {{60, 40, 60, 40}, 4};
    }
    return {};
}

void VibrationHapticsBackend::PlayPreset(HapticPreset preset, const HapticOptions& options) {
    if (!options.fallbackVibration) return;  // the page has only the plain vibration
    const Pattern p = PatternFor(preset);
    Vibrate(p.steps, p.count);
}

void VibrationHapticsBackend::PlayContinuous(const ContinuousHaptic& haptic, const HapticOptions& options) {
    if (haptic.fallbackPreset) {  // the page has no continuous haptics: the preset stands in when given
        PlayPreset(*haptic.fallbackPreset, options);
        return;
    }
    if (!options.fallbackVibration || !std::isfinite(haptic.duration) || haptic.duration <= 0) return;
    const int ms = static_cast<int>(std::min(haptic.duration, kLongestSeconds) * 1000.0f);
    Vibrate(&ms, 1);
}

void VibrationHapticsBackend::StopContinuous(const HapticOptions&) {
    const int none = 0;
    Vibrate(&none, 1);
}

}  // namespace loom::web
