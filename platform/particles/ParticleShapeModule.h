// ParticleShapeModule: where new particles appear and which way they fly, in the system's object space.
//   Sphere: anywhere inside `radius`, flying outwards from the centre;
//   Cone:   on a disc of `radius` facing +z, flying along +z spread by up to `angle` degrees at the rim;
//   Box:    anywhere inside `boxSize` (centred), flying along +z.
// A disabled shape emits from the centre along +z.
#pragma once

#include "platform/math/Vector3.h"

namespace loom {

enum class ParticleShapeType { Sphere, Cone, Box };

struct ParticleShapeModule {
    bool enabled = true;
    ParticleShapeType shapeType = ParticleShapeType::Cone;
    float radius = 1.0f;
    float angle = 25.0f;
    Vector3 boxSize = {1.0f, 1.0f, 1.0f};
    // 0: the shape's own directions; 1: entirely random directions.
    float randomDirectionAmount = 0.0f;
};

}  // namespace loom
