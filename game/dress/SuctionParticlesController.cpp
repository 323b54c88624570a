// SuctionParticlesController: the distance check and the one start of the effects.
#include "game/dress/SuctionParticlesController.h"

#include "game/player/PlayerController.h"
#include "platform/core/Transform.h"
#include "platform/data/Reflect.h"
#include "platform/particles/ParticleSystem.h"

namespace loomline {

void SuctionParticlesController::Start() { StartCoroutine(CheckParticleNeededToStart()); }

loom::Coroutine SuctionParticlesController::CheckParticleNeededToStart() {
    const loom::WaitForSeconds wait{kCheckInterval};  // made once, reused for every check
    while (!isParticleStarted) {
        // Without a character (between levels) there is nothing to measure; the next check tries again.
        if (PlayerController* player = PlayerController::Instance) {
            const float ahead = transform()->position().z - player->transform()->position().z;
            if (ahead < distanceBetweenPlayerToStartParticles) {
                isParticleStarted = true;
                for (const auto& ps : sucktionParticles)
                    if (loom::ParticleSystem* system = ps.get()) system->Play();
                break;
            }
        }
        co_await loom::WaitForSeconds{wait};
    }
}

LOOM_COMPONENT(SuctionParticlesController) {
    r.Field("distanceBetweenPlayerToStartParticles", &SuctionParticlesController::distanceBetweenPlayerToStartParticles);
    r.Field("sucktionParticles", &SuctionParticlesController::sucktionParticles);
}

}  // namespace loomline
