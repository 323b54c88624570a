// A half-line from an origin along a unit direction (raycasts, picking).
#pragma once

#include "platform/math/Vector3.h"

namespace loom {

struct Ray {
    Vector3 origin;
    Vector3 direction = Vector3::forward();

    Ray() = default;
    // direction is normalised here, so GetPoint(t) is t world units from the origin.
    Ray(Vector3 origin_, Vector3 direction_) : origin(origin_), direction(direction_.normalized()) {}

    constexpr Vector3 GetPoint(float distance) const { return origin + direction * distance; }
};

}  // namespace loom
