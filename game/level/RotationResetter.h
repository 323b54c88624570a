// RotationResetter: keeps its object upright in world space whatever its parent does (a label or a
// spectator riding on something that turns).
#pragma once

#include "platform/core/Component.h"

namespace loomline {

class RotationResetter : public loom::Component {
public:
    void Update() override;
};

}  // namespace loomline
