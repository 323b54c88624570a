// Haptics: forwarding to the installed backend.
#include "platform/services/Haptics.h"

#include "platform/services/HapticsRecorder.h"
#include "platform/core/EngineContext.h"

namespace loom {

namespace {
// Each engine context's installed backend, and its recorder for when none is installed.
PerContext<HapticsBackend*> gBackend;
PerContext<HapticsRecorder> gRecorder;
}  // namespace

HapticsRecorder& Haptics::DefaultRecorder() { return *gRecorder; }

HapticsBackend& Haptics::Backend() {
    HapticsBackend* backend = gBackend;
    return backend ? *backend : DefaultRecorder();
}
void Haptics::SetBackend(HapticsBackend* backend) { gBackend = backend; }

void Haptics::PlayPreset(HapticPreset preset, const HapticOptions& options) { Backend().PlayPreset(preset, options); }

void Haptics::PlayContinuous(const ContinuousHaptic& haptic, const HapticOptions& options) {
    Backend().PlayContinuous(haptic, options);
}

void Haptics::StopContinuous(const HapticOptions& options) { Backend().StopContinuous(options); }

}  // namespace loom
