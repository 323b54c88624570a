// The main menu's visibility dispatch and buttons.
#include "game/ui/ViewMainController.h"

#include "game/analytics/AnalyticsManager.h"
#include "game/flow/GameMotor.h"
#include "game/ui/UIManager.h"
#include "platform/core/Log.h"
#include "platform/data/Reflect.h"

namespace loomline {

// Binds the menu's view and its two buttons to handlers for as long as the component is enabled.
// Full visibility logs and reports a screen visit, play hands over to the game motor, and settings
// goes through the UI manager. Each reference and singleton is tested before use, so an unset one
// leaves its part of the menu without effect.
void ViewMainController::OnEnable() {
    if (view) subscriptions_ += view->OnVisibilityChanged.Add(this, &ViewMainController::OnVisibilityChanged);
    if (buttonPlay) subscriptions_ += buttonPlay->onClick.Add(this, &ViewMainController::OnButtonPlayClick);
    if (buttonSettings) subscriptions_ += buttonSettings->onClick.Add(this, &ViewMainController::OnButtonSettingsClick);
}

void ViewMainController::OnDisable() {
    subscriptions_.Clear();
}

void ViewMainController::OnVisibilityChanged(float f) {
    if (!view) return;
    // Both the end value and the state must agree, so the values passed through during a fade
    // report no screen visit.
    if (f == 1.0f && view->state() == loom::UIViewState::Visible) OnShow();
    else if (f == 0.0f && view->state() != loom::UIViewState::Visible) OnHide();
}

void ViewMainController::OnShow() {
    loom::Log::Info("<color='green'>ViewMainController OnShow</color>");
    AnalyticsManager::ScreenVisit(screenName);
}

void ViewMainController::OnHide() { loom::Log::Info("<color='yellow'>ViewMainController OnHide</color>"); }

void ViewMainController::OnButtonPlayClick() {
    if (GameMotor* m = GameMotor::Instance) m->StartGame();
}

void ViewMainController::OnButtonSettingsClick() {
    // Only the settings view is named here; this menu's own view is not hidden by the handler.
    if (UIManager* ui = UIManager::Instance) ui->ShowView(ui->viewSettings.get(), false);
}

LOOM_COMPONENT(ViewMainController) {
    r.Field("view", &ViewMainController::view);
    r.Field("buttonPlay", &ViewMainController::buttonPlay);
    r.Field("buttonSettings", &ViewMainController::buttonSettings);
}

}  // namespace loomline
