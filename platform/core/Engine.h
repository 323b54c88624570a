// The frame loop. One frame, in this order:
//   input poll → the UI's pick of the touches → pending Starts → fixed steps (each: FixedUpdate, physics step, trigger callbacks) →
//   Update → sequences waiting on a frame, seconds or a condition → animators and tweens → LateUpdate →
//   render and visibility callbacks → end-of-frame sequences → pending destroys → the store's commit.
#pragma once

#include <vector>

#include "platform/core/EngineSystem.h"
#include "platform/core/FramePhaseProbe.h"

namespace loom {

class Scene;

class Engine {
public:
    explicit Engine(Scene& scene);

    // Systems run in the order they were added, at each of their points.
    void AddSystem(EngineSystem* system);
    void RemoveSystem(EngineSystem* system);

    void RunFrame(double deltaSeconds);
    void RunFrames(int count, double deltaSeconds = 1.0 / 60.0);

    // Focus lost or regained (window, browser tab): OnApplicationPause on every enabled component.
    void SetPaused(bool paused);
    // OnApplicationQuit on every component, then the systems' last end-of-frame work.
    void Quit();

    Scene& scene() { return scene_; }

    // Benchmarks time a frame's phases through a probe (not owned; null, the default, for none).
    void SetPhaseProbe(FramePhaseProbe* probe) { probe_ = probe; }

private:
    void Ended(FramePhase phase) {
        if (probe_) probe_->PhaseEnded(phase);
    }

    Scene& scene_;
    std::vector<EngineSystem*> systems_;
    FramePhaseProbe* probe_ = nullptr;
};

}  // namespace loom
