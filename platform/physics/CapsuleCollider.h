// CapsuleCollider: a cylinder with round caps along `direction` (0 = x, 1 = y, 2 = z of its object),
// `height` from cap tip to cap tip and `radius` around the axis. A height below twice the radius leaves
// a ball.
#pragma once

#include "platform/physics/Collider.h"

namespace loom {

class CapsuleCollider final : public Collider {
public:
    float radius = 0.5f;
    float height = 2.0f;
    int direction = 1;

    ColliderShape::Params params() const override {
        ColliderShape::Params p;
        p.kind = ColliderKind::Capsule;
        p.center = center;
        p.radius = radius;
        p.height = height;
        p.direction = direction;
        return p;
    }
};

}  // namespace loom
