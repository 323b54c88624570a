// TopObstacleControllerV2: three random hanging heights, drawn and applied once.
#include "game/level/TopObstacleControllerV2.h"

#include "platform/core/Log.h"
#include "platform/core/Random.h"
#include "platform/core/Transform.h"
#include "platform/data/Reflect.h"
#include "platform/math/Mathf.h"

namespace loomline {

namespace {
// Draws three heights, stores them in obstacleHeightPercents and moves the parts to them. Start
// does this once, and each further call to SetObstacleHeights draws afresh. Heights are local, so
// they count from each part's parent, and x and z stay as placed.
void SetLocalHeight(loom::Transform* t, float y) {
    if (!t) return;
    loom::Vector3 p = t->localPosition();
    p.y = y;
    t->setLocalPosition(p);
}
}  // namespace

void TopObstacleControllerV2::Start() { SetObstacleHeights(); }

void TopObstacleControllerV2::SetObstacleHeights() {
    loom::Log::Info(" RANDOM ");
    // All three draws come first, in a fixed order, so a missing part never shifts the numbers the
    // others get.
    const float left = loom::Random::Range(kLowest, kHighest);
    const float mid = loom::Random::Range(kLowest, kHighest);
    const float right = loom::Random::Range(kLowest, kHighest);
    // Takes the top of the range, 5, whatever was drawn.
    obstacleHeight = kHighest;
    // The storage is the template's; a shorter one grows so the three heights always have a place.
    if (obstacleHeightPercents.size() < 3) obstacleHeightPercents.resize(3);
    // A draw within 3 to 5 passes unchanged: 4.2 stays 4.2.
    obstacleHeightPercents[0] = loom::Mathf::Clamp(left, kLowest, kHighest);
    obstacleHeightPercents[1] = loom::Mathf::Clamp(mid, kLowest, kHighest);
    obstacleHeightPercents[2] = loom::Mathf::Clamp(right, kLowest, kHighest);
    // An unset part is skipped, though its height is still stored.
    SetLocalHeight(LeftObstacle.get(), obstacleHeightPercents[0]);
    SetLocalHeight(MidObstacle.get(), obstacleHeightPercents[1]);
    SetLocalHeight(RightObstacle.get(), obstacleHeightPercents[2]);
}

LOOM_COMPONENT(TopObstacleControllerV2) {
    r.Field("LeftObstacle", &TopObstacleControllerV2::LeftObstacle);
    r.Field("MidObstacle", &TopObstacleControllerV2::MidObstacle);
    r.Field("RightObstacle", &TopObstacleControllerV2::RightObstacle);
    r.Field("obstacleHeightPercents", &TopObstacleControllerV2::obstacleHeightPercents);
}

}  // namespace loomline
