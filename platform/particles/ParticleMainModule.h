// ParticleMainModule: how long a particle system runs and what each new particle starts with. Values may
// change while the system plays (the game recolours effects through startColor); particles already
// alive keep what they were given.
#pragma once

#include <vector>

#include "platform/math/Color.h"

namespace loom {

enum class ParticleSystemSimulationSpace { Local, World };

struct ParticleMainModule {
    float duration = 5.0f;  // seconds of one emission cycle
    bool looping = true;
    float startDelay = 0.0f;  // seconds between Play and the first emission
    float startLifetime = 5.0f;
    float startSpeed = 5.0f;  // units per second along the shape's direction
    float startSize = 1.0f;
    Color startColor = Color::white();
    float gravityModifier = 0.0f;  // × standard gravity (9.81 downwards)
    ParticleSystemSimulationSpace simulationSpace = ParticleSystemSimulationSpace::Local;
    float simulationSpeed = 1.0f;
    bool useUnscaledTime = false;
    bool playOnAwake = true;  // plays whenever the system is enabled
    int maxParticles = 1000;

    // Variety for celebrations (confetti, fireworks). Each new particle draws its own values:
    std::vector<Color> startColors;      // when not empty, one of these at random instead of startColor
    float startSpeedRandomness = 0.0f;   // 0..1: speed × (1 − r·random), so bursts are not a thin shell
    float startSizeRandomness = 0.0f;    // 0..1: the same for the size
    float startLifetimeRandomness = 0.0f;  // 0..1: the same for the lifetime, so a burst fades unevenly
    float drag = 0.0f;                   // per second: velocity × e^(−drag·t) (paper flutters, sparks slow)
    float fadeOut = 0.0f;                // 0..1: last share of its life over which a particle fades out
};

}  // namespace loom
