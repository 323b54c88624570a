// ParticleSystemRenderer: finding the system and the particles' bounds.
#include "platform/particles/ParticleSystemRenderer.h"

#include "platform/core/GameObject.h"
#include "platform/data/Reflect.h"
#include "platform/particles/ParticleSystem.h"
#include "platform/render/Mesh.h"

namespace loom {

// Looks the particle system up on each call and folds its live particles into one world-space box,
// so nothing is cached.
ParticleSystem* ParticleSystemRenderer::system() const { return GetComponent<ParticleSystem>(); }

Bounds ParticleSystemRenderer::bounds() const {
    const ParticleSystem* ps = system();
    const Transform* t = transform();
    if (!ps || ps->particleCount() == 0) return Bounds(t->position(), Vector3::zero());
    // Local particles move with the object and go through its transform; in the other spaces their
    // positions are taken as world positions already.
    const bool local = ps->main.simulationSpace == ParticleSystemSimulationSpace::Local;
    const auto toWorld = [&](Vector3 p) { return local ? t->TransformPoint(p) : p; };
    // Starting at the first particle keeps the world origin out of the box; the early return
    // guarantees there is one.
    Bounds b(toWorld(ps->particles()[0].position), Vector3::zero());
    float largest = 0;
    for (const Particle& p : ps->particles()) {
        b.Encapsulate(toWorld(p.position));
        largest = p.size > largest ? p.size : largest;
    }
    // The largest size serves for all: sizes 0.2 and 0.5 widen the box by 0.5.
    b.Expand(largest);
    return b;
}

}  // namespace loom

LOOM_ENUM(loom::ParticleSystemRenderMode, Billboard, Mesh)

LOOM_COMPONENT(loom::ParticleSystemRenderer) {
    r.Base<loom::Renderer>();
    r.Field("renderMode", &loom::ParticleSystemRenderer::renderMode);
    r.Field("mesh", &loom::ParticleSystemRenderer::mesh);
}
