// ObstacleMeshes: what stands in the character's way. Sizes in world units, to be scaled by templates:
//   "ObstacleBlock"    1 × 1 × 1 bevelled block with warning stripes on front and back: 0 body, 1 stripes
//   "ObstacleRoller"   a ridged roller lying along x, 1 long, radius 0.5, centred: 0 body, 1 ridges
//   "ObstacleSpinner"  a hub on the ground (y 0 .. 1) carrying a bar 4 long at height 0.8 across x:
//                      0 hub, 1 bar (spin it about y)
//   "ObstacleHammer"   a pole hanging from its pivot at the origin down to y −3 with a hammer head
//                      across x: 0 pole, 1 head (swing it about z)
//   "ObstaclePillar"   a round column standing on y = 0, 1 high, radius 0.4, with a cap: 0 column, 1 cap
//                      (overhead obstacles scale it in y)
#pragma once

#include <memory>

#include "platform/render/Mesh.h"

namespace loomline {

class ObstacleMeshes {
public:
    static std::unique_ptr<loom::Mesh> Block();
    static std::unique_ptr<loom::Mesh> Roller();
    static std::unique_ptr<loom::Mesh> Spinner();
    static std::unique_ptr<loom::Mesh> Hammer();
    static std::unique_ptr<loom::Mesh> Pillar();
};

}  // namespace loomline
