// FinishStairsController: the step's colour from the level theme.
#include "game/level/FinishStairsController.h"

#include <fmt/format.h>

#include "game/flow/LevelController.h"
#include "game/flow/LevelManager.h"
#include "game/level/SingleColorSetter.h"
#include "platform/core/GameObject.h"
#include "platform/data/LoadContext.h"
#include "platform/data/Reflect.h"
#include "platform/render/Renderer.h"

namespace loomline {

void FinishStairsController::OnEnable() {
    hub_ = LevelManager::Hub();
    if (hub_) subscriptions_ += hub_->OnLevelThemeSet.Add(this, &FinishStairsController::OnLevelThemeSet);
}

void FinishStairsController::OnDisable() {
    subscriptions_.Clear();
    hub_ = nullptr;
}

void FinishStairsController::OnLevelThemeSet() {
    if (isPlatform) return;
    LevelManager* manager = LevelManager::Instance;
    if (!manager || !manager->levelTheme) return;
    const auto& palette = manager->levelTheme->acolStairColors;
    // A step whose index the palette does not reach keeps its colour.
    if (stairIndex < 0 || stairIndex >= static_cast<int>(palette.size())) return;
    SingleColorSetter::Apply(GetComponent<loom::Renderer>(), loom::Color(palette[static_cast<std::size_t>(stairIndex)]));
}

// The step's index into the theme's stair palette: the palette's length is the theme's (another
// component's data, so a step beyond it keeps its colour at run time), but no palette has a negative index.
void FinishStairsController::CheckData(const FinishStairsController& step, loom::LoadContext& ctx) {
    if (step.stairIndex >= 0) return;
    auto at = ctx.At("stairIndex");
    ctx.Fail(fmt::format("expected a stair index of 0 or more, got {}", step.stairIndex));
}

LOOM_COMPONENT(FinishStairsController) {
    r.Field("multiplier", &FinishStairsController::multiplier);
    r.Field("isPlatform", &FinishStairsController::isPlatform);
    r.Field("toTransforms", &FinishStairsController::toTransforms);
    r.Field("stairIndex", &FinishStairsController::stairIndex);
    r.Check(&FinishStairsController::CheckData);
}

}  // namespace loomline
