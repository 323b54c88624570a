// ClothPlaneCollider: an endless floor for the cloths that list it. The plane passes through `center`
// (in this object's own space, like every collider's centre) and faces this object's up axis; cloth
// points that sink below it are put back on it. It touches nothing but cloth.
#pragma once

#include "platform/core/Component.h"
#include "platform/math/Vector3.h"

namespace loom {

class ClothPlaneCollider final : public Component {
public:
    // Data field.
    Vector3 center;

    Vector3 worldPoint() const;
    Vector3 worldNormal() const;
};

}  // namespace loom
