// TarnixHelper: a single-instance marker component the game scene holds; it has no fields or behaviour.
#pragma once

#include "platform/core/EngineContext.h"
#include "platform/core/Component.h"

namespace loomline {

class TarnixHelper : public loom::Component {
public:
    static inline loom::PerContext<TarnixHelper*> Instance;
    void Awake() override;
    void OnDestroy() override;
};

}  // namespace loomline
