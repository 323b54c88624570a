// Advancing game time, and the fixed-step accumulator.
#include "platform/core/Time.h"

namespace loom {

void Time::BeginFrame(double unscaledDelta) {
    State& s = *s_;
    ++s.frameCount;
    s.unscaledDelta = unscaledDelta;
    s.delta = unscaledDelta * s.timeScale;
    s.unscaledTime += unscaledDelta;
    s.time += s.delta;
}

bool Time::NextFixedStep() {
    // A step is due while fixed time lags game time; the small tolerance keeps 1/50 s steps exact against
    // 1/60 s frames instead of drifting by one step through rounding.
    State& s = *s_;
    if (s.fixedTime + s.fixedDeltaTime > s.time + 1e-7) return false;
    s.fixedTime += s.fixedDeltaTime;
    s.inFixedStep = true;
    return true;
}

void Time::Reset() { *s_ = State(); }

}  // namespace loom
