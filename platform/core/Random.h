// The one global pseudo-random generator (xoshiro128**, seeded from an int through splitmix64). The game
// re-seeds it per level, so the same seed gives the same level. Integer draws are uniform over
// [min, max); float draws over [min, max] with both ends included.
#pragma once

#include <cstdint>

#include "platform/math/Vector2.h"
#include "platform/math/Vector3.h"

namespace loom {

class Random {
public:
    struct State { uint32_t s[4]; int seed; };

    static void InitState(int seed);
    static int seed() { return state_.seed; }
    static State state() { return state_; }
    static void setState(const State& s) { state_ = s; }

    static int Range(int minInclusive, int maxExclusive);
    static float Range(float minInclusive, float maxInclusive);
    static float value();  // [0, 1], both ends included
    static Vector2 insideUnitCircle();
    static Vector3 insideUnitSphere();
    static Vector3 onUnitSphere();

    static uint32_t NextUInt();

private:
    static State state_;
};

}  // namespace loom
