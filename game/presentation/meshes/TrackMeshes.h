// TrackMeshes: what the character walks on. Unit-sized, centred on their origin, so level templates
// scale them to the piece they need:
//   "Platform"    1 × 1 × 1 bevelled slab: 0 the top (the ground material), 1 the sides
//   "FinishStep"  1 × 1 × 1 step with a rounded nose: 0 the step, 1 the nose trim
//   "Podium"      three round tiers, radius 1.5, standing on y = 0 up to y = 1: 0 tiers, 1 gold rims
#pragma once

#include <memory>

#include "platform/render/Mesh.h"

namespace loomline {

class TrackMeshes {
public:
    static std::unique_ptr<loom::Mesh> Platform();
    static std::unique_ptr<loom::Mesh> FinishStep();
    static std::unique_ptr<loom::Mesh> Podium();
};

}  // namespace loomline
