// ParticleSystemUpdater: one Simulate per active system per frame.
#include "platform/particles/ParticleSystemUpdater.h"

#include "platform/core/GameObject.h"
#include "platform/core/Time.h"
#include "platform/particles/ParticleSystem.h"

namespace loom {

void ParticleSystemUpdater::Animate() {
    // By index: a system made during the loop (none are, today) would join the next frame's pass.
    const auto& all = ParticleSystem::All();
    for (std::size_t i = 0; i < all.size(); ++i) {
        ParticleSystem* ps = all[i];
        if (!ps->gameObject() || ps->scene() != &scene_ || !ps->isActiveAndEnabled() || !ps->isPlaying()) continue;
        ps->Simulate(ps->main.useUnscaledTime ? Time::unscaledDeltaTime() : Time::deltaTime());
    }
}

}  // namespace loom
