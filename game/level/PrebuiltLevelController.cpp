// PrebuiltLevelController: scene data only.
#include "game/level/PrebuiltLevelController.h"

#include "platform/data/Reflect.h"

namespace loomline {

LOOM_COMPONENT(PrebuiltLevelController) {
    r.Field("lastFallPlatformTransform", &PrebuiltLevelController::lastFallPlatformTransform);
}

}  // namespace loomline
