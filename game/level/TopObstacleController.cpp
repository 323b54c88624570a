// TopObstacleController: heights as vertical scales, applied once.
#include "game/level/TopObstacleController.h"

#include "game/common/ExtensionMethods.h"
#include "platform/core/Transform.h"
#include "platform/data/Reflect.h"

namespace loomline {

namespace {
void SetVerticalScale(loom::Transform* t, float y) {
    if (!t) return;
    loom::Vector3 s = t->localScale();
    s.y = y;
    t->setLocalScale(s);
}
}  // namespace

void TopObstacleController::Start() {
    SetVerticalScale(transform(), ExtensionMethods::Remap(obstacleHeight, 0.0f, kFullHeight, 0.0f, 1.0f));
    // A part without its fraction keeps its scale (the level validator asks for all three).
    loom::Transform* parts[] = {LeftObstacle.get(), MidObstacle.get(), RightObstacle.get()};
    for (std::size_t i = 0; i < 3 && i < obstacleHeightPercents.size(); ++i)
        SetVerticalScale(parts[i], obstacleHeightPercents[i]);
}

LOOM_COMPONENT(TopObstacleController) {
    r.Field("LeftObstacle", &TopObstacleController::LeftObstacle);
    r.Field("MidObstacle", &TopObstacleController::MidObstacle);
    r.Field("RightObstacle", &TopObstacleController::RightObstacle);
    r.Field("obstacleHeight", &TopObstacleController::obstacleHeight);
    r.Field("obstacleHeightPercents", &TopObstacleController::obstacleHeightPercents);
}

}  // namespace loomline
