// Particle: one live particle, as the GL side draws it. In a Local-space system positions and
// velocities are in the system's object space; in a World-space system, in world space.
#pragma once

#include "platform/math/Color.h"
#include "platform/math/Vector3.h"

namespace loom {

struct Particle {
    Vector3 position;
    Vector3 velocity;         // units per second
    Color color;
    float size = 1.0f;        // world units across
    float remainingLifetime = 0.0f;  // seconds left
    float startLifetime = 0.0f;      // seconds it was given (remaining / start is its age left)
    float startAlpha = 1.0f;         // the colour's alpha at birth, which a fade-out scales
};

}  // namespace loom
