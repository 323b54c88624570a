// Game time, read by components. The frame loop (Application) advances it; headless frames are exactly
// 1/60 s. Times are kept as doubles and read as floats, so long sessions don't drift. Each engine
// context (each game session) has its own clock.
#pragma once

#include <cstdint>

#include "platform/core/EngineContext.h"

namespace loom {

class Time {
public:
    static float deltaTime() {
        const State& s = *s_;
        return s.inFixedStep ? s.fixedDeltaTime : static_cast<float>(s.delta);
    }
    static float unscaledDeltaTime() { return static_cast<float>(s_->unscaledDelta); }
    static float time() {
        const State& s = *s_;
        return static_cast<float>(s.inFixedStep ? s.fixedTime : s.time);
    }
    static double timeAsDouble() { return s_->time; }
    static float unscaledTime() { return static_cast<float>(s_->unscaledTime); }
    static double unscaledTimeAsDouble() { return s_->unscaledTime; }
    static float realtimeSinceStartup() { return static_cast<float>(s_->unscaledTime); }
    static float fixedDeltaTime() { return s_->fixedDeltaTime; }
    static void setFixedDeltaTime(float s) { s_->fixedDeltaTime = s; }
    static float fixedTime() { return static_cast<float>(s_->fixedTime); }
    static int64_t frameCount() { return s_->frameCount; }
    static float timeScale() { return s_->timeScale; }
    static void setTimeScale(float s) { s_->timeScale = s < 0 ? 0 : s; }
    static bool inFixedTimeStep() { return s_->inFixedStep; }

    // Driven by the frame loop only.
    static void BeginFrame(double unscaledDelta);
    // Returns whether another fixed step is due this frame, and enters it.
    static bool NextFixedStep();
    static void EndFixedSteps() { s_->inFixedStep = false; }
    static void Reset();

private:
    struct State {
        double delta = 0, unscaledDelta = 0, time = 0, unscaledTime = 0, fixedTime = 0;
        float fixedDeltaTime = 0.02f, timeScale = 1.0f;
        int64_t frameCount = 0;
        bool inFixedStep = false;
    };
    static inline PerContext<State> s_;
};

}  // namespace loom
