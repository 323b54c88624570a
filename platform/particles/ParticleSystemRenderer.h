// ParticleSystemRenderer: how the GL side draws the ParticleSystem on the same object — each particle a
// camera-facing quad (Billboard) or a copy of `mesh`, with the renderer's material (the game's particle
// materials take their tint from "_TintColor"). Its bounds hold the live particles.
#pragma once

#include "platform/render/Renderer.h"

namespace loom {

class Mesh;
class ParticleSystem;

enum class ParticleSystemRenderMode { Billboard, Mesh };

class ParticleSystemRenderer : public Renderer {
public:
    ParticleSystem* system() const;
    // The live particles' box, widened by their size; an empty box at the object without particles.
    Bounds bounds() const override;

    // Data fields.
    ParticleSystemRenderMode renderMode = ParticleSystemRenderMode::Billboard;
    Mesh* mesh = nullptr;
};

}  // namespace loom
