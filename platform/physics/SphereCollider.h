// SphereCollider: a ball of `radius` around `center`. Under a non-uniform scale it stays a ball, sized
// by the largest scale axis.
#pragma once

#include "platform/physics/Collider.h"

namespace loom {

class SphereCollider final : public Collider {
public:
    float radius = 0.5f;

    ColliderShape::Params params() const override {
        ColliderShape::Params p;
        p.kind = ColliderKind::Sphere;
        p.center = center;
        p.radius = radius;
        return p;
    }
};

}  // namespace loom
