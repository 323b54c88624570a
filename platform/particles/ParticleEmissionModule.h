// ParticleEmissionModule: how many particles a playing system makes — a steady rate and bursts.
#pragma once

#include <vector>

#include "platform/particles/ParticleBurst.h"

namespace loom {

struct ParticleEmissionModule {
    bool enabled = true;
    float rateOverTime = 10.0f;  // particles per second
    std::vector<ParticleBurst> bursts;
};

}  // namespace loom
