// AudioSystem: the audio step of every frame, on the main thread, after the frame's game work: each
// playing source applies its volume and loop, streamed music is topped up from its decoder, finished
// clips stop. Every shape installs it; with no device open it only keeps the sources' state and time.
#pragma once

#include "platform/core/EngineSystem.h"

namespace loom {

class Scene;

class AudioSystem final : public EngineSystem {
public:
    explicit AudioSystem(Scene& scene) : scene_(scene) {}
    void EndOfFrame() override;

private:
    Scene& scene_;
};

}  // namespace loom
