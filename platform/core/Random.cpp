// xoshiro128** with splitmix64 seeding.
#include "platform/core/Random.h"

#include <cmath>

#include "platform/core/EngineContext.h"

namespace loom {

namespace {
// Advances x as well as mixing it, so calling again with the same variable gives the next output.
uint64_t SplitMix(uint64_t& x) {
    uint64_t z = (x += 0x9E3779B97F4A7C15ull);
    z = (z ^ (z >> 30)) * 0xBF58476D1CE4E5B9ull;
    z = (z ^ (z >> 27)) * 0x94D049BB133111EBull;
    return z ^ (z >> 31);
}
// k must be 1 to 31: with 0 the right shift would be by 32, which is undefined for a 32-bit value.
uint32_t Rotl(uint32_t x, int k) { return (x << k) | (x >> (32 - k)); }

Random::State Seeded(int seed) {
    Random::State st{};
    // Going through uint32_t keeps a negative seed from being sign-extended: -1 becomes
    // 4294967295.
    uint64_t x = static_cast<uint32_t>(seed);
    // The mix is one-to-one and x differs between the two calls, so a and b can't both be 0. An
    // all-zero state would make the generator return 0 for good.
    uint64_t a = SplitMix(x), b = SplitMix(x);
    st.s[0] = static_cast<uint32_t>(a);
    st.s[1] = static_cast<uint32_t>(a >> 32);
    st.s[2] = static_cast<uint32_t>(b);
    st.s[3] = static_cast<uint32_t>(b >> 32);
    st.seed = seed;
    return st;
}

struct Generator {
    Random::State state = Seeded(0);
};
PerContext<Generator> gGenerator;
}  // namespace

Random::State Random::state() { return gGenerator->state; }
void Random::setState(const State& s) { gGenerator->state = s; }

void Random::InitState(int seed) { gGenerator->state = Seeded(seed); }

uint32_t Random::NextUInt() {
    uint32_t* s = gGenerator->state.s;
    // The result comes from s[1] before the state moves on. The steps below read words that
    // earlier ones have changed, so their order is part of the sequence.
    const uint32_t result = Rotl(s[1] * 5, 7) * 9;
    const uint32_t t = s[1] << 9;
    s[2] ^= s[0];
    s[3] ^= s[1];
    s[1] ^= s[2];
    s[0] ^= s[3];
    s[2] ^= t;
    s[3] = Rotl(s[3], 11);
    return result;
}

int Random::Range(int minInclusive, int maxExclusive) {
    if (maxExclusive <= minInclusive) return minInclusive;
    // Lemire's multiply-shift with rejection: unbiased for any span.
    uint32_t span = static_cast<uint32_t>(static_cast<int64_t>(maxExclusive) - minInclusive);
    // The high half of m is the offset. Range(10, 13) has span 3; a draw of 2^31 gives m = 3 *
    // 2^31, whose high half is 1, so the result is 11.
    uint64_t m = static_cast<uint64_t>(NextUInt()) * span;
    uint32_t low = static_cast<uint32_t>(m);
    if (low < span) {
        // This is 2^32 mod span, the number of low halves to redraw: for span 3 it is 1, so only
        // low == 0 is refused. It is below span, so the division is needed only when low < span.
        uint32_t threshold = (0u - span) % span;
        while (low < threshold) {
            m = static_cast<uint64_t>(NextUInt()) * span;
            low = static_cast<uint32_t>(m);
        }
    }
    return static_cast<int>(minInclusive + static_cast<int64_t>(m >> 32));
}

float Random::value() {
    // 24 bits over [0, 2^24 - 1] so that both 0 and 1 can come out.
    return static_cast<float>(NextUInt() >> 8) / 16777215.0f;
}

float Random::Range(float minInclusive, float maxInclusive) {
    float t = value();
    float r = minInclusive + (maxInclusive - minInclusive) * t;
    // Rounding in the line above can miss the upper end, so t = 1 returns it exactly.
    return t >= 1.0f ? maxInclusive : r;
}

// Points are drawn in the square and refused outside the circle, which keeps them uniform; the
// number of draws used varies from call to call.
Vector2 Random::insideUnitCircle() {
    for (;;) {
        Vector2 p(Range(-1.0f, 1.0f), Range(-1.0f, 1.0f));
        if (p.sqrMagnitude() <= 1.0f) return p;
    }
}

Vector3 Random::insideUnitSphere() {
    for (;;) {
        Vector3 p(Range(-1.0f, 1.0f), Range(-1.0f, 1.0f), Range(-1.0f, 1.0f));
        if (p.sqrMagnitude() <= 1.0f) return p;
    }
}

Vector3 Random::onUnitSphere() {
    for (;;) {
        Vector3 p = insideUnitSphere();
        // Points within 0.001 of the centre are redrawn, since too short a vector has no reliable
        // direction to normalise.
        if (p.sqrMagnitude() > 1e-6f) return p.normalized();
    }
}

}  // namespace loom
