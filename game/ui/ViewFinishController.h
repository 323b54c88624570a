// ViewFinishController: the screen at the end of a run. A lose panel with a retry button, or a win panel
// with the run's diamonds, their multiplication by the finish step's multiplier (the product is banked
// into the stored "diamond" total and shown) and a next button. For the first twelve levels a win also
// shows the hair progress picture, filling by half a picture per completed level, with its percentage.
// Either button starts the next run at once.
#pragma once

#include <vector>

#include "platform/core/Component.h"
#include "platform/core/GameObject.h"
#include "platform/core/Ref.h"
#include "game/analytics/AnalyticsScreenName.h"
#include "platform/ui/UIButton.h"
#include "platform/ui/UIImage.h"
#include "platform/ui/UIText.h"
#include "platform/ui/UIView.h"
#include "platform/core/Subscriptions.h"

namespace loom {
class Texture;
}

namespace loomline {

class ViewFinishController : public loom::Component {
public:
    loom::Ref<loom::UIView> view;
    AnalyticsScreenName screenName = AnalyticsScreenName::None;
    loom::Ref<loom::GameObject> winPanelScreen;
    loom::Ref<loom::GameObject> losePanelScreen;
    loom::Ref<loom::UIText> diamondText;
    loom::Ref<loom::UIImage> hairImage;
    std::vector<loom::Texture*> hairUISprites;
    loom::Ref<loom::UIText> percentText;
    loom::WaitForEndOfFrame endOfFrame;
    int diamondAmount = 0;
    // The controls and the extra label this screen is bound to.
    loom::Ref<loom::UIButton> buttonNext;
    loom::Ref<loom::UIButton> buttonRetry;
    loom::Ref<loom::UIText> multiplierText;

    void OnEnable() override;
    void OnDisable() override;

    void OnDiamondAmountChanged(int amount);
    void OnLevelFailed();
    void OnLevelCompleted();
    void OnPrepareNewGame(bool isRematch);
    void OnVisibilityChanged(float f);
    void OnShow();
    void OnButtonPlayClick();

    static int GetHairIndexByLevel(int level);

private:
    void SetHairUI();
    void SetPercent(float amount);
    loom::Coroutine FillSpriteAmount(float startingFillAmount);
    loom::Coroutine HidePanelsSoon();
    loom::Subscriptions subscriptions_;  // what this component hears while enabled
};

}  // namespace loomline
