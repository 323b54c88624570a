// Advancing game time, and the fixed-step accumulator.
#include "platform/core/Time.h"

namespace loom {

void Time::BeginFrame(double unscaledDelta) {
    ++frameCount_;
    unscaledDelta_ = unscaledDelta;
    delta_ = unscaledDelta * timeScale_;
    unscaledTime_ += unscaledDelta;
    time_ += delta_;
}

bool Time::NextFixedStep() {
    // A step is due while fixed time lags game time; the small tolerance keeps 1/50 s steps exact against
    // 1/60 s frames instead of drifting by one step through rounding.
    if (fixedTime_ + fixedDeltaTime_ > time_ + 1e-7) return false;
    fixedTime_ += fixedDeltaTime_;
    inFixedStep_ = true;
    return true;
}

void Time::Reset() {
    delta_ = unscaledDelta_ = time_ = unscaledTime_ = fixedTime_ = 0;
    fixedDeltaTime_ = 0.02f;
    timeScale_ = 1.0f;
    frameCount_ = 0;
    inFixedStep_ = false;
}

}  // namespace loom
