// ParticleRandom: PCG32 (XSH RR) and the shapes drawn from it.
#include "platform/particles/ParticleRandom.h"

#include <cmath>

namespace loom {

// Turns a seed into a repeatable stream of integers, from which floats and points in a disc, ball
// or sphere are derived. inc_ is forced odd, as the generator's full period requires.
void ParticleRandom::Seed(std::uint64_t seed) {
    state_ = 0;
    inc_ = (seed << 1u) | 1u;
    NextUInt();
    state_ += 0x853c49e6748fea9bULL ^ seed;
    NextUInt();
}

std::uint32_t ParticleRandom::NextUInt() {
    const std::uint64_t old = state_;
    state_ = old * 6364136223846793005ULL + inc_;
    const auto xorshifted = static_cast<std::uint32_t>(((old >> 18u) ^ old) >> 27u);
    const auto rot = static_cast<std::uint32_t>(old >> 59u);
    // The mask keeps the left shift below 32 bits when rot is 0.
    return (xorshifted >> rot) | (xorshifted << ((32u - rot) & 31u));
}

// 24 bits fit a float exactly, so the largest result is 16777215/16777216, below 1.
float ParticleRandom::value() { return static_cast<float>(NextUInt() >> 8) * (1.0f / 16777216.0f); }

float ParticleRandom::Range(float min, float max) { return min + (max - min) * value(); }

Vector2 ParticleRandom::insideUnitCircle() {
    // Retrying points outside the circle keeps the density even.
    for (;;) {
        const Vector2 p(Range(-1, 1), Range(-1, 1));
        if (p.sqrMagnitude() <= 1) return p;
    }
}

Vector3 ParticleRandom::insideUnitSphere() {
    for (;;) {
        const Vector3 p(Range(-1, 1), Range(-1, 1), Range(-1, 1));
        if (p.sqrMagnitude() <= 1) return p;
    }
}

Vector3 ParticleRandom::onUnitSphere() {
    for (;;) {
        const Vector3 p = insideUnitSphere();
        if (p.sqrMagnitude() > 1e-6f) return p.normalized();
    }
}

}  // namespace loom
