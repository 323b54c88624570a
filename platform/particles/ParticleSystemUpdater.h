// ParticleSystemUpdater: advances every playing particle system of its scene in the animation phase of
// each frame, by the frame's scaled time (or unscaled, for systems that ask). Every shape of the program
// installs it, headless ones included, so effects count the same particles with or without drawing.
#pragma once

#include "platform/core/EngineSystem.h"

namespace loom {

class Scene;

class ParticleSystemUpdater final : public EngineSystem {
public:
    explicit ParticleSystemUpdater(Scene& scene) : scene_(scene) {}
    void Animate() override;

private:
    Scene& scene_;
};

}  // namespace loom
