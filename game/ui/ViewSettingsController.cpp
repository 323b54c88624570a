// The settings screen's switches and close button.
#include "game/ui/ViewSettingsController.h"

#include "game/analytics/AnalyticsManager.h"
#include "game/profile/GameSettingsManager.h"
#include "game/ui/UIManager.h"
#include "platform/data/Reflect.h"

namespace loomline {

// Shows the stored switches on the toggles, writes each toggle change back as 1 or 0, hides the
// view from its close button and records a screen visit. The handlers are subscribed only between
// OnEnable and OnDisable, and any part left unset in the data is skipped. Stored state is read
// through ShowStoredSwitches alone, on enabling and again on each visibility report.
void ViewSettingsController::OnEnable() {
    if (view) subscriptions_ += view->OnVisibilityChanged.Add(this, &ViewSettingsController::OnVisibilityChanged);
    if (buttonClose) subscriptions_ += buttonClose->onClick.Add(this, &ViewSettingsController::OnButtonCloseClick);
    if (toggleMusic) subscriptions_ += toggleMusic->onValueChanged.Add(this, &ViewSettingsController::OnMusicToggled);
    if (toggleSound) subscriptions_ += toggleSound->onValueChanged.Add(this, &ViewSettingsController::OnSoundToggled);
    if (toggleVibration) subscriptions_ += toggleVibration->onValueChanged.Add(this, &ViewSettingsController::OnVibrationToggled);
    ShowStoredSwitches();
}

void ViewSettingsController::OnDisable() {
    subscriptions_.Clear();
}

void ViewSettingsController::ShowStoredSwitches() {
    const GameSettingsManager* s = GameSettingsManager::Instance;
    if (!s) return;
    // The setter without notification matters here: a change event would come back through
    // OnMusicToggled as a write of the value just read.
    if (toggleMusic) toggleMusic->SetIsOnWithoutNotify(s->GetMusicIsEnabled() > 0);
    if (toggleSound) toggleSound->SetIsOnWithoutNotify(s->GetSoundFxIsEnabled() > 0);
    if (toggleVibration) toggleVibration->SetIsOnWithoutNotify(s->GetVibrationIsEnabled() > 0);
}

// Every report refreshes the switches, so the screen opens showing what is stored.
void ViewSettingsController::OnVisibilityChanged(float f) {
    ShowStoredSwitches();
    // A report counts as a visit only at exactly 1 with the view already in the Visible state;
    // others just refresh the switches.
    if (view && f == 1.0f && view->state() == loom::UIViewState::Visible) OnShow();
}

void ViewSettingsController::OnShow() { AnalyticsManager::ScreenVisit(screenName); }

void ViewSettingsController::OnButtonCloseClick() {
    if (UIManager* ui = UIManager::Instance) ui->HideView(view.get(), false);
}

void ViewSettingsController::OnMusicToggled(bool on) {
    if (GameSettingsManager* s = GameSettingsManager::Instance) s->SetMusicIsEnabled(on ? 1 : 0);
}

void ViewSettingsController::OnSoundToggled(bool on) {
    if (GameSettingsManager* s = GameSettingsManager::Instance) s->SetSoundFxIsEnabled(on ? 1 : 0);
}

void ViewSettingsController::OnVibrationToggled(bool on) {
    if (GameSettingsManager* s = GameSettingsManager::Instance) s->SetVibrationIsEnabled(on ? 1 : 0);
}

// screenName is not among these fields, so it keeps its default unless code sets it.
LOOM_COMPONENT(ViewSettingsController) {
    r.Field("view", &ViewSettingsController::view);
    r.Field("toggleMusic", &ViewSettingsController::toggleMusic);
    r.Field("toggleSound", &ViewSettingsController::toggleSound);
    r.Field("toggleVibration", &ViewSettingsController::toggleVibration);
    r.Field("buttonClose", &ViewSettingsController::buttonClose);
}

}  // namespace loomline
