// Screens shown and hidden on the run's events.
#include "game/ui/UIManager.h"

#include <array>

#include "game/flow/GameMotor.h"
#include "platform/data/Reflect.h"

namespace loomline {

using loom::UIView;

void UIManager::Awake() { Instance = this; }

void UIManager::OnDestroy() {
    // Clears the pointer only if it still names this object, so a newer instance keeps its place.
    if (Instance == this) Instance = nullptr;
}

void UIManager::OnEnable() {
    // Without a motor nothing is subscribed, and the next try comes when the component is enabled
    // again.
    if (GameMotor* m = GameMotor::Instance) {
        subscriptions_ += m->OnPrepareNewGame.Add(this, &UIManager::OnPrepareNewGame);
        subscriptions_ += m->OnReadyToRun.Add(this, &UIManager::OnReadyToRun);
        subscriptions_ += m->OnStartGame.Add(this, &UIManager::OnStartGame);
        subscriptions_ += m->OnFinishGame.Add(this, &UIManager::OnFinishGame);
        subscriptions_ += m->OnExitGame.Add(this, &UIManager::OnExitGame);
    }
}

void UIManager::OnDisable() {
    // Drops what OnEnable gathered, so going off and on again does not leave each handler
    // subscribed twice.
    subscriptions_.Clear();
}

void UIManager::ShowView(UIView* view, bool bInstantAction) {
    if (!view) return;
    // The change is instant when the caller asks for it or when the view has no showAnimation set;
    // HideView decides the same way with hideAnimation.
    view->Show(bInstantAction || !view->showAnimation);
}

void UIManager::HideView(UIView* view, bool bInstantAction) {
    // A view that is already inactive or disabled is left alone, so callers need not know whether
    // it is up.
    if (!view || !view->isActiveAndEnabled()) return;
    view->Hide(bInstantAction || !view->hideAnimation);
}

// The list is copied first: hiding a view takes it off the list being walked.
void UIManager::HideVisibleViewsExcept(UIView* view, bool bInstantAction) {
    // The copy has room for 32 views; those beyond that are not taken and so not hidden.
    std::array<UIView*, 32> visible{};
    std::size_t n = 0;
    for (UIView* v : UIView::VisibleViews())
        if (n < visible.size()) visible[n++] = v;
    for (std::size_t i = 0; i < n; ++i)
        if (visible[i] != view) visible[i]->Hide(bInstantAction || !visible[i]->hideAnimation);
}

void UIManager::ShowSolo(UIView* view, bool bInstantAction) {
    // The wanted view is skipped while the others are hidden, so one that is already up is not
    // hidden and then shown again.
    HideVisibleViewsExcept(view, bInstantAction);
    ShowView(view, bInstantAction);
}

void UIManager::OnPrepareNewGame(bool) { ShowView(viewLoading.get(), false); }
void UIManager::OnReadyToRun() { HideView(viewLoading.get(), false); }
// Passing false leaves the choice to each view's own animation settings, for the screens going
// away as well as the one coming in.
void UIManager::OnStartGame() { ShowSolo(viewPlay.get(), false); }
void UIManager::OnFinishGame(bool) { ShowSolo(viewFinish.get(), false); }
void UIManager::OnExitGame() { ShowSolo(viewMain.get(), false); }

LOOM_COMPONENT(UIManager) {
    r.Field("viewLoading", &UIManager::viewLoading);
    r.Field("viewMain", &UIManager::viewMain);
    r.Field("viewPlay", &UIManager::viewPlay);
    r.Field("viewFinish", &UIManager::viewFinish);
    r.Field("viewSettings", &UIManager::viewSettings);
}

}  // namespace loomline
