// Game time, read by components. The frame loop (Application) advances it; headless frames are exactly
// 1/60 s. Times are kept as doubles and read as floats, so long sessions don't drift.
#pragma once

#include <cstdint>

namespace loom {

class Time {
public:
    static float deltaTime() { return inFixedStep_ ? fixedDeltaTime_ : static_cast<float>(delta_); }
    static float unscaledDeltaTime() { return static_cast<float>(unscaledDelta_); }
    static float time() { return static_cast<float>(inFixedStep_ ? fixedTime_ : time_); }
    static double timeAsDouble() { return time_; }
    static float unscaledTime() { return static_cast<float>(unscaledTime_); }
    static double unscaledTimeAsDouble() { return unscaledTime_; }
    static float realtimeSinceStartup() { return static_cast<float>(unscaledTime_); }
    static float fixedDeltaTime() { return fixedDeltaTime_; }
    static void setFixedDeltaTime(float s) { fixedDeltaTime_ = s; }
    static float fixedTime() { return static_cast<float>(fixedTime_); }
    static int64_t frameCount() { return frameCount_; }
    static float timeScale() { return timeScale_; }
    static void setTimeScale(float s) { timeScale_ = s < 0 ? 0 : s; }
    static bool inFixedTimeStep() { return inFixedStep_; }

    // Driven by the frame loop only.
    static void BeginFrame(double unscaledDelta);
    // Returns whether another fixed step is due this frame, and enters it.
    static bool NextFixedStep();
    static void EndFixedSteps() { inFixedStep_ = false; }
    static void Reset();

private:
    static inline double delta_ = 0, unscaledDelta_ = 0, time_ = 0, unscaledTime_ = 0, fixedTime_ = 0;
    static inline float fixedDeltaTime_ = 0.02f, timeScale_ = 1.0f;
    static inline int64_t frameCount_ = 0;
    static inline bool inFixedStep_ = false;
};

}  // namespace loom
