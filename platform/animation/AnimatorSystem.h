// AnimatorSystem: advances every enabled Animator of its scene once per frame, at the engine's animation
// point (after the timed sequences, before LateUpdate), by the frame's scaled time. Every shape of the
// program installs it, headless ones included, so a run poses the same skeletons with or without drawing.
#pragma once

#include "platform/core/EngineSystem.h"

namespace loom {

class Scene;

class AnimatorSystem final : public EngineSystem {
public:
    explicit AnimatorSystem(Scene& scene) : scene_(scene) {}
    void Animate() override;

private:
    Scene& scene_;
};

}  // namespace loom
