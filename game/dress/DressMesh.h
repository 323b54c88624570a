// DressMesh: the character's gown, made in code and known to data files as "meshes/Dress". Three
// submeshes, one per dress material: 0 the bodice, 1 the hem band at its foot (the half-saturated
// slot), 2 the skirt. The skirt
// widens from the waist to the ground and trails a train behind (towards −z), so that the dress quad's
// cut plane (see DressManager) can shorten it from a full gown with a train to nothing below the hips.
// Units: metres in the dress object's space, the origin at the character's feet.
#pragma once

#include <memory>

#include "platform/render/Mesh.h"

namespace loomline {

class DressMesh {
public:
    static constexpr float kWaistHeight = 1.0f;
    static constexpr float kTrainLength = 1.1f;  // how far the back of the hem reaches beyond the skirt

    static std::unique_ptr<loom::Mesh> Make();
};

}  // namespace loomline
