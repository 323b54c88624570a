// The pseudo-random generator (xoshiro128**, seeded from an int through splitmix64), one per engine
// context, so two sessions in one process never draw from each other's sequence. The game re-seeds it
// per level, so the same seed gives the same level. Integer draws are uniform over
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
    static int seed() { return state().seed; }
    static State state();
    static void setState(const State& s);

    static int Range(int minInclusive, int maxExclusive);
    static float Range(float minInclusive, float maxInclusive);
    static float value();  // [0, 1], both ends included
    static Vector2 insideUnitCircle();
    static Vector3 insideUnitSphere();
    static Vector3 onUnitSphere();

    static uint32_t NextUInt();
};

}  // namespace loom
