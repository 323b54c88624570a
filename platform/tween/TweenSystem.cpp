// TweenSystem: advances the tweens once per frame.
#include "platform/tween/TweenSystem.h"

#include "platform/core/Time.h"
#include "platform/tween/Tweens.h"

namespace loom {

void TweenSystem::Animate() { Tweens::Update(Time::deltaTime()); }

}  // namespace loom
