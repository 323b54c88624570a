// SuctionParticlesController: a suction prop of a level template. As soon as the character is less than
// a set distance before the prop along the track (world z), all of the prop's suction effects start,
// once, and stay on. The distance is checked on the prop's first frame and then every 0.2 s until then.
#pragma once

#include <vector>

#include "platform/core/Component.h"
#include "platform/core/Ref.h"

namespace loom {
class ParticleSystem;
}

namespace loomline {

class SuctionParticlesController : public loom::Component {
public:
    static constexpr float kCheckInterval = 0.2f;  // seconds between checks

    // Scene data.
    float distanceBetweenPlayerToStartParticles = 22.0f;  // world units along z
    std::vector<loom::Ref<loom::ParticleSystem>> sucktionParticles;

    bool isParticleStarted = false;

    void Start() override;

private:
    loom::Coroutine CheckParticleNeededToStart();
};

}  // namespace loomline
