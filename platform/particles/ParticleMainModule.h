// ParticleMainModule: how long a particle system runs and what each new particle starts with. Values may
// change while the system plays (the game recolours effects through startColor); particles already
// alive keep what they were given.
#pragma once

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
};

}  // namespace loom
