// BoxCollider: a box of `size` (full edge lengths, object space) around `center`, turned and scaled with
// its object.
#pragma once

#include "platform/physics/Collider.h"

namespace loom {

class BoxCollider final : public Collider {
public:
    Vector3 size = Vector3::one();

    ColliderShape::Params params() const override {
        ColliderShape::Params p;
        p.kind = ColliderKind::Box;
        p.center = center;
        p.size = size;
        return p;
    }
};

}  // namespace loom
