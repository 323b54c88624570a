// RotationResetter: the world rotation back to identity, every frame.
#include "game/level/RotationResetter.h"

#include "platform/core/Transform.h"
#include "platform/data/Reflect.h"

namespace loomline {

void RotationResetter::Update() { transform()->setRotation(loom::Quaternion::identity()); }

LOOM_COMPONENT(RotationResetter) {}

}  // namespace loomline
