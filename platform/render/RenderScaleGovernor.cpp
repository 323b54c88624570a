// RenderScaleGovernor: a step down when the last second's 95th percentile is over budget, a step up
// after two quiet seconds to a scale not already left twice.
#include "platform/render/RenderScaleGovernor.h"

namespace loom {

bool RenderScaleGovernor::Add(double frameMs) {
    times_.Add(frameMs);
    if (times_.recentCount() < kJudgeFrames) return false;
    const double p95 = times_.RecentPercentileMs(0.95);
    times_.ClearRecent();
    const int last = static_cast<int>(kScales.size()) - 1;
    if (p95 > kHighMs && step_ < last) {
        ++left_[static_cast<std::size_t>(step_)];
        ++step_;
        lowSeconds_ = 0;
        return true;
    }
    lowSeconds_ = p95 < kLowMs ? lowSeconds_ + 1 : 0;
    if (lowSeconds_ >= 2 && step_ > 0 && left_[static_cast<std::size_t>(step_ - 1)] < 2) {
        --step_;
        lowSeconds_ = 0;
        return true;
    }
    return false;
}

}  // namespace loom
