// FinishStairsController: one step of the permanent finish staircase. The character reads the step when
// it enters the step's trigger: its diamond multiplier, whether it is a platform (not recoloured, the
// character is not placed onto it), and for the multiplier-10 step the points of the path to the podium.
// Whenever a level theme is chosen, the step takes its colour from the theme's stair palette at its own
// index; the lifecycle shuffles that palette first, so the steps are rearranged every level.
#pragma once

#include <vector>

#include "platform/core/Component.h"
#include "platform/core/Ref.h"
#include "platform/core/Subscriptions.h"

namespace loom {
class LoadContext;
}

namespace loomline {

class LevelController;

class FinishStairsController : public loom::Component {
public:
    static constexpr int kPodiumMultiplier = 10;

    // Scene data.
    int multiplier = 1;
    bool isPlatform = false;
    std::vector<loom::Ref<loom::Transform>> toTransforms;  // the podium path, in walking order
    int stairIndex = 0;                                     // index into the theme's stair palette

    void OnEnable() override;
    void OnDisable() override;

    void OnLevelThemeSet();

    // The scene data's own rule, checked at load (see FinishStairsController.cpp).
    static void CheckData(const FinishStairsController& step, loom::LoadContext& ctx);

private:
    loom::Ref<LevelController> hub_;
    loom::Subscriptions subscriptions_;  // what this component hears while enabled
};

}  // namespace loomline
