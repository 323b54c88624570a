// ViewSettingsController: the settings screen, opened from the main menu. Its three switches show and
// write the player's stored music, sound and vibration switches through the settings store (which
// announces the music change to the audio); its close button hides the screen again.
#pragma once

#include "platform/core/Component.h"
#include "platform/core/Ref.h"
#include "game/analytics/AnalyticsScreenName.h"
#include "platform/ui/UIButton.h"
#include "platform/ui/UIToggle.h"
#include "platform/ui/UIView.h"
#include "platform/core/Subscriptions.h"

namespace loomline {

class ViewSettingsController : public loom::Component {
public:
    loom::Ref<loom::UIView> view;
    AnalyticsScreenName screenName = AnalyticsScreenName::Settings;
    loom::Ref<loom::UIToggle> toggleMusic;
    loom::Ref<loom::UIToggle> toggleSound;
    loom::Ref<loom::UIToggle> toggleVibration;
    loom::Ref<loom::UIButton> buttonClose;

    void OnEnable() override;
    void OnDisable() override;

    void OnVisibilityChanged(float f);
    void OnShow();
    void OnButtonCloseClick();
    void OnMusicToggled(bool on);
    void OnSoundToggled(bool on);
    void OnVibrationToggled(bool on);

private:
    // The switches as stored (a value above 0 is on).
    void ShowStoredSwitches();
    loom::Subscriptions subscriptions_;  // what this component hears while enabled
};

}  // namespace loomline
