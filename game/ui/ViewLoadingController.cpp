// The loading screen's visibility dispatch.
#include "game/ui/ViewLoadingController.h"

#include "platform/core/Log.h"
#include "platform/data/Reflect.h"

namespace loomline {

// Listens to its view while enabled and turns the visibility values into two log lines, one when
// the view is fully visible and one when it has gone.
void ViewLoadingController::OnEnable() {
    if (view) subscriptions_ += view->OnVisibilityChanged.Add(this, &ViewLoadingController::OnVisibilityChanged);
}

void ViewLoadingController::OnDisable() {
    subscriptions_.Clear();
}

void ViewLoadingController::OnVisibilityChanged(float f) {
    if (!view) return;
    // The value alone does not decide: 1 counts only in state Visible and 0 only in another state,
    // while a value between, such as 0.5, matches neither branch.
    if (f == 1.0f && view->state() == loom::UIViewState::Visible) OnShow();
    else if (f == 0.0f && view->state() != loom::UIViewState::Visible) OnHide();
}

void ViewLoadingController::OnShow() { loom::Log::Info("<color='green'>ViewLoadingController OnShow</color>"); }

void ViewLoadingController::OnHide() { loom::Log::Info("<color='yellow'>ViewLoadingController OnHide</color>"); }

LOOM_COMPONENT(ViewLoadingController) { r.Field("view", &ViewLoadingController::view); }

}  // namespace loomline
