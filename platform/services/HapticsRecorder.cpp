// HapticsRecorder: the record of what the game asked to feel.
#include "platform/services/HapticsRecorder.h"

#include <algorithm>

namespace loom {

void HapticsRecorder::PlayPreset(HapticPreset preset, const HapticOptions& options) {
    HapticRequest r;
    r.kind = HapticRequest::Kind::Preset;
    r.preset = preset;
    r.options = options;
    Keep(r);
}

void HapticsRecorder::PlayContinuous(const ContinuousHaptic& haptic, const HapticOptions& options) {
    HapticRequest r;
    r.kind = HapticRequest::Kind::ContinuousStart;
    r.continuous = haptic;
    r.options = options;
    Keep(r);
    continuousRunning_ = true;
}

void HapticsRecorder::StopContinuous(const HapticOptions& options) {
    HapticRequest r;
    r.kind = HapticRequest::Kind::ContinuousStop;
    r.options = options;
    Keep(r);
    continuousRunning_ = false;
}

std::size_t HapticsRecorder::CountPresets(HapticPreset preset) const {
    return static_cast<std::size_t>(std::count_if(requests_.begin(), requests_.end(), [&](const HapticRequest& r) {
        return r.kind == HapticRequest::Kind::Preset && r.preset == preset;
    }));
}

void HapticsRecorder::Clear() {
    requests_.clear();
    continuousRunning_ = false;
}

void HapticsRecorder::Keep(const HapticRequest& r) {
    // A long session (a bot soak) would grow the record without end: keep the most recent requests.
    if (requests_.size() >= kMaxRequests)
        requests_.erase(requests_.begin(), requests_.begin() + static_cast<long>(kMaxRequests / 2));
    requests_.push_back(r);
}

}  // namespace loom
