// ViewMainController: the main menu, shown after the player leaves a run. Its play button starts the
// run that was prepared on the way out; its settings button opens the settings screen over it.
#pragma once

#include "platform/core/Component.h"
#include "platform/core/Ref.h"
#include "game/analytics/AnalyticsScreenName.h"
#include "platform/ui/UIButton.h"
#include "platform/ui/UIView.h"
#include "platform/core/Subscriptions.h"

namespace loomline {

class ViewMainController : public loom::Component {
public:
    loom::Ref<loom::UIView> view;
    AnalyticsScreenName screenName = AnalyticsScreenName::MainMenu;
    loom::Ref<loom::UIButton> buttonPlay;
    loom::Ref<loom::UIButton> buttonSettings;

    void OnEnable() override;
    void OnDisable() override;

    void OnVisibilityChanged(float f);
    void OnShow();
    void OnHide();
    void OnButtonPlayClick();
    void OnButtonSettingsClick();

private:
    loom::Subscriptions subscriptions_;  // what this component hears while enabled
};

}  // namespace loomline
