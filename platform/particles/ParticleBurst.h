// ParticleBurst: `count` particles at once, `time` seconds into each cycle of the system, repeated
// `cycles` times (0: as long as the cycle lasts) every `repeatInterval` seconds.
#pragma once

namespace loom {

struct ParticleBurst {
    float time = 0.0f;
    int count = 30;
    int cycles = 1;
    float repeatInterval = 0.01f;
};

}  // namespace loom
