// A service the frame loop drives at its fixed points: input, physics, animation, rendering, storage.
// Each backend (window, headless, browser) installs the systems it has; the scene never knows which.
#pragma once

namespace loom {

class EngineSystem {
public:
    virtual ~EngineSystem() = default;
    virtual void PollInput() {}
    virtual void AfterInput() {}        // every source has published: the UI takes its touches first
    virtual void AfterFixedUpdate() {}  // the physics step and its trigger callbacks
    virtual void Animate() {}           // animators and tweens, after the sequences
    virtual void Render() {}            // drawing and visibility callbacks
    virtual void EndOfFrame() {}        // after destroys: the store's commit
};

}  // namespace loom
