// The vibration entry point of the engine layer. Game code calls these; they go to the backend the
// running shape installed (SetBackend), or to a process-wide recorder when none was, so the desktop,
// headless runs and tests vibrate nothing and can still see what was asked.
#pragma once

#include "platform/services/HapticsBackend.h"

namespace loom {

class HapticsRecorder;

class Haptics {
public:
    static void PlayPreset(HapticPreset preset, const HapticOptions& options = {});
    static void PlayContinuous(const ContinuousHaptic& haptic, const HapticOptions& options = {});
    static void StopContinuous(const HapticOptions& options = {});

    static HapticsBackend& Backend();
    // Not owned; the caller keeps it alive while it is set. nullptr goes back to the recorder.
    static void SetBackend(HapticsBackend* backend);
    // The stand-in backend used while no other is set.
    static HapticsRecorder& DefaultRecorder();
};

}  // namespace loom
