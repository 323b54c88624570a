// Haptics: forwarding to the installed backend.
#include "platform/services/Haptics.h"

#include "platform/services/HapticsRecorder.h"

namespace loom {

namespace {
// Null means that no backend is installed, and Backend() then picks the recorder.
HapticsBackend* gBackend = nullptr;
}

HapticsRecorder& Haptics::DefaultRecorder() {
    static HapticsRecorder recorder;
    return recorder;
}

// Looked up afresh on every call, so a swap takes effect at once: a StopContinuous after
// SetBackend reaches the new backend, not the one that started the vibration.
HapticsBackend& Haptics::Backend() { return gBackend ? *gBackend : DefaultRecorder(); }
void Haptics::SetBackend(HapticsBackend* backend) { gBackend = backend; }

void Haptics::PlayPreset(HapticPreset preset, const HapticOptions& options) { Backend().PlayPreset(preset, options); }

void Haptics::PlayContinuous(const ContinuousHaptic& haptic, const HapticOptions& options) {
    Backend().PlayContinuous(haptic, options);
}

void Haptics::StopContinuous(const HapticOptions& options) { Backend().StopContinuous(options); }

}  // namespace loom
