// ParticleRandom: each particle system's own generator (PCG32). Effects draw their randomness here, never
// from the game's global Random, whose sequence the level generation depends on; a system's sequence
// depends only on its seed.
#pragma once

#include <cstdint>

#include "platform/math/Vector2.h"
#include "platform/math/Vector3.h"

namespace loom {

class ParticleRandom {
public:
    explicit ParticleRandom(std::uint64_t seed = 0) { Seed(seed); }
    void Seed(std::uint64_t seed);

    std::uint32_t NextUInt();
    float value();                     // [0, 1)
    float Range(float min, float max);  // [min, max)
    Vector2 insideUnitCircle();
    Vector3 insideUnitSphere();
    Vector3 onUnitSphere();

private:
    std::uint64_t state_ = 0, inc_ = 1;
};

}  // namespace loom
