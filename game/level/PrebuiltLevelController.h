// PrebuiltLevelController: the root of every level template. It marks where the template's track ends
// (its last fall platform); the level spawner puts the permanent finish platform beyond that point.
#pragma once

#include "platform/core/Component.h"
#include "platform/core/Ref.h"

namespace loomline {

class PrebuiltLevelController : public loom::Component {
public:
    loom::Ref<loom::Transform> lastFallPlatformTransform;  // scene data: the end marker
};

}  // namespace loomline
