// The show/hide state machine of a screen and the list of visible ones.
#include "platform/ui/UIView.h"

#include <algorithm>

#include "platform/core/GameObject.h"
#include "platform/data/Reflect.h"
#include "platform/math/Mathf.h"
#include "platform/ui/UIRect.h"

namespace loom {

namespace {
// Each engine context's views; a view stays in the lists of the context it was made in.
PerContext<std::vector<UIView*>> gVisible, gViews;
// These two serve the static accessors. The members below reach the lists through in(context())
// instead, so a view joins and leaves the lists of its own context.
std::vector<UIView*>& Visible() { return *gVisible; }
std::vector<UIView*>& Views() { return *gViews; }
void Drop(std::vector<UIView*>& list, UIView* v) { list.erase(std::remove(list.begin(), list.end(), v), list.end()); }
// Ease out: quick at first, settling at the end.
float EaseOut(float t) { return 1 - (1 - t) * (1 - t); }
}  // namespace

const std::vector<UIView*>& UIView::VisibleViews() { return Visible(); }
const std::vector<UIView*>& UIView::All() { return Views(); }

// A view that starts visible raises no OnVisibilityChanged here, so a listener that needs the
// first value has to read visibility().
void UIView::Awake() {
    gViews.in(context()).push_back(this);
    if (startVisible) {
        progress_ = 1;
        SetState(UIViewState::Visible);
    }
}

void UIView::OnEnable() {
    rect_ = GetComponent<UIRect>();
    if (rect_) rect_->view_ = this;
}

void UIView::OnDisable() {
    // Another view enabled on the same object may have taken the pointer since, so it is cleared
    // only while it still names this view.
    if (rect_ && rect_->view_ == this) rect_->view_ = nullptr;
    rect_ = nullptr;
}

void UIView::OnDestroy() {
    Drop(gViews.in(context()), this);
    Drop(gVisible.in(context()), this);
}

// The list changes only on a crossing between shown and not shown. Showing to Visible keeps the
// view's place, while Hiding back to Showing appends it at the end again.
void UIView::SetState(UIViewState s) {
    const bool wasListed = state_ == UIViewState::Showing || state_ == UIViewState::Visible;
    state_ = s;
    const bool listed = s == UIViewState::Showing || s == UIViewState::Visible;
    if (listed && !wasListed) gVisible.in(context()).push_back(this);
    if (!listed && wasListed) Drop(gVisible.in(context()), this);
}

void UIView::Show(bool instant) {
    if (state_ == UIViewState::Visible) return;
    // A duration of zero or less also finishes at once, so no animation starts that Step would
    // divide by zero.
    if (instant || animationDuration <= 0) {
        progress_ = 1;
        SetState(UIViewState::Visible);
        OnVisibilityChanged.Raise(1.0f);
        return;
    }
    // Progress is kept, so a show that interrupts a hide continues from where the hide had got to.
    SetState(UIViewState::Showing);
}

void UIView::Hide(bool instant) {
    if (state_ == UIViewState::Hidden) return;
    if (instant || animationDuration <= 0) {
        progress_ = 0;
        SetState(UIViewState::Hidden);
        OnVisibilityChanged.Raise(0.0f);
        return;
    }
    SetState(UIViewState::Hiding);
}

// With a duration of 0.25 s, a step of 0.05 s moves progress by 0.2. The state changes before the
// event is raised, so the listener of the last report already reads Visible or Hidden.
void UIView::Step(float dt) {
    if (state_ == UIViewState::Showing) {
        progress_ = std::min(1.0f, progress_ + dt / animationDuration);
        if (progress_ >= 1) SetState(UIViewState::Visible);
        OnVisibilityChanged.Raise(progress_);
    } else if (state_ == UIViewState::Hiding) {
        progress_ = std::max(0.0f, progress_ - dt / animationDuration);
        if (progress_ <= 0) SetState(UIViewState::Hidden);
        OnVisibilityChanged.Raise(progress_);
    }
}

float UIView::alpha() const { return EaseOut(progress_); }

// Showing grows from 90 % to full size; hiding shrinks a little less, so a closing panel drops away.
float UIView::scale() const {
    // At progress 0.5 the eased value is 0.75, which gives 0.975 while showing and 0.9875 while
    // hiding.
    const float e = EaseOut(progress_);
    return state_ == UIViewState::Hiding ? 0.95f + 0.05f * e : 0.9f + 0.1f * e;
}

LOOM_COMPONENT(UIView) {
    r.Field("showAnimation", &UIView::showAnimation);
    r.Field("hideAnimation", &UIView::hideAnimation);
    r.Field("animationDuration", &UIView::animationDuration);
    r.Field("startVisible", &UIView::startVisible);
}

}  // namespace loom
