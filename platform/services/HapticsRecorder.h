// The desktop haptics backend: a desktop has nothing to vibrate, so it keeps a record of every request
// (what, with which options) and whether a continuous vibration would be running. Tests read the record.
#pragma once

#include <cstddef>
#include <vector>

#include "platform/services/HapticsBackend.h"

namespace loom {

struct HapticRequest {
    enum class Kind { Preset, ContinuousStart, ContinuousStop };
    Kind kind = Kind::Preset;
    HapticPreset preset = HapticPreset::LightImpact;  // for Kind::Preset
    ContinuousHaptic continuous;                       // for Kind::ContinuousStart
    HapticOptions options;
};

class HapticsRecorder final : public HapticsBackend {
public:
    void PlayPreset(HapticPreset preset, const HapticOptions& options) override;
    void PlayContinuous(const ContinuousHaptic& haptic, const HapticOptions& options) override;
    void StopContinuous(const HapticOptions& options) override;

    const std::vector<HapticRequest>& Requests() const { return requests_; }
    std::size_t CountPresets(HapticPreset preset) const;
    bool ContinuousRunning() const { return continuousRunning_; }
    void Clear();

    // The record holds at most this many requests, the newest.
    static constexpr std::size_t kMaxRequests = 4096;

private:
    void Keep(const HapticRequest& r);

    std::vector<HapticRequest> requests_;
    bool continuousRunning_ = false;
};

}  // namespace loom
