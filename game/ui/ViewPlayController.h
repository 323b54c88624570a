// ViewPlayController: the in-game screen — the current and next level at the ends of the progress bar,
// the bar itself (how far along the track the character is), the stored diamond total, the score (shown
// only once the run has scored), and a drag hint with a hand that shows for three seconds when a run
// starts. Its pause button pauses the game and opens the pause panel, whose resume button resumes it;
// the exit buttons leave the run for the main menu. From a level's completion to the next preparation
// (the walk to the podium) the pause and home buttons do nothing, so a completed level cannot be left
// before it is finished and banked.
#pragma once

#include "platform/core/Component.h"
#include "platform/core/GameObject.h"
#include "platform/core/Ref.h"
#include "game/analytics/AnalyticsScreenName.h"
#include "platform/ui/UIButton.h"
#include "platform/ui/UISlider.h"
#include "platform/ui/UIText.h"
#include "platform/ui/UIView.h"
#include "platform/core/Subscriptions.h"

namespace loomline {

class ViewPlayController : public loom::Component {
public:
    loom::Ref<loom::UIView> view;
    AnalyticsScreenName screenName = AnalyticsScreenName::None;
    loom::Ref<loom::UISlider> sliderLevelProgress;
    loom::Ref<loom::UIText> textLevelFrom;
    loom::Ref<loom::UIText> textLevelTo;
    loom::Ref<loom::UIText> textScore;
    loom::Ref<loom::GameObject> goControlsHelpers;
    loom::Ref<loom::GameObject> balanceObject;
    loom::Ref<loom::UIText> diamondText;
    // The controls this screen's handlers are bound to.
    loom::Ref<loom::UIButton> buttonPause;
    loom::Ref<loom::UIButton> buttonExit;
    loom::Ref<loom::UIView> viewPause;
    loom::Ref<loom::UIButton> buttonResume;
    loom::Ref<loom::UIButton> buttonPauseExit;

    void OnEnable() override;
    void OnDisable() override;

    void OnPrepareNewGame(bool bIsRematch);
    void OnStartGame();
    void OnLevelCompleted();
    void GameStarted();
    void UpdateLevelLabels();
    void OnLevelProgressValueChanged(float fVal);
    void OnScoreValueChanged();
    void OnVisibilityChanged(float f);
    void OnShow();
    void OnHide();
    void OnButtonPauseClick();
    void OnButtonExitClick();
    void OnButtonResumeClick();

private:
    loom::Coroutine ShowControlsHelpers();
    void HidePausePanel();
    void SetLeavingAllowed(bool allowed);
    loom::Subscriptions subscriptions_;  // what this component hears while enabled
};

}  // namespace loomline
