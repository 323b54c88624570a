// DressMesh: the character's gown, made in code and known to data files as "meshes/Dress". Three
// submeshes, one per dress material: 0 the bodice, 1 the hem band at its foot (the half-saturated
// slot), 2 the skirt. The skirt
// widens from the waist to the ground and trails a train behind (towards −z), so that the dress quad's
// cut plane (see DressManager) can shorten it from a full gown with a train to nothing below the hips.
// Units: metres in the dress object's space, the origin at the character's feet.
//
// Skinned to two bones, which the dress renderer lists in this order: 0 the hips (at the waist, the
// skirt's joint) and 1 the spine (the bodice's). The weights are for posing only: the dress marker reads
// the unskinned vertices.
#pragma once

#include <memory>

#include "platform/render/Mesh.h"

namespace loomline {

class DressMesh {
public:
    static constexpr float kWaistHeight = 1.0f;   // the hips joint
    static constexpr float kSpineHeight = 1.12f;  // the spine joint
    static constexpr int kHipsBone = 0, kSpineBone = 1;
    static constexpr float kTrainLength = 1.1f;  // how far the back of the hem reaches beyond the skirt

    static std::unique_ptr<loom::Mesh> Make();
};

}  // namespace loomline
