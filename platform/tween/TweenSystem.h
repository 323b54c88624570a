// TweenSystem: plugs the tweening layer into the frame loop. Add one to the Engine; its Animate point
// (after the sequences, before LateUpdate) advances every tween by the frame's scaled time.
#pragma once

#include "platform/core/EngineSystem.h"

namespace loom {

class TweenSystem final : public EngineSystem {
public:
    void Animate() override;
};

}  // namespace loom
