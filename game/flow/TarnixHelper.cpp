// TarnixHelper: only its instance accessor.
#include "game/flow/TarnixHelper.h"
#include "platform/data/Reflect.h"

namespace loomline {

void TarnixHelper::Awake() { Instance = this; }

void TarnixHelper::OnDestroy() {
    if (Instance == this) Instance = nullptr;
}

LOOM_COMPONENT(TarnixHelper) {}

}  // namespace loomline
