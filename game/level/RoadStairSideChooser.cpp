// RoadStairSideChooser: one draw, one possible mirror.
#include "game/level/RoadStairSideChooser.h"

#include "platform/core/Random.h"
#include "platform/core/Transform.h"
#include "platform/data/Reflect.h"

namespace loomline {

// A draw above 0.5 negates world x and leaves y, z and the rotation alone: a piece at x = 3 moves
// to -3.
void RoadStairSideChooser::Start() {
    if (loom::Random::value() <= 0.5f) return;
    loom::Vector3 p = transform()->position();
    p.x = -p.x;
    transform()->setPosition(p);
}

LOOM_COMPONENT(RoadStairSideChooser) {}

}  // namespace loomline
