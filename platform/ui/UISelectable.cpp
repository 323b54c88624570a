// Press, drag and release; a click is a release inside the control that was pressed.
#include "platform/ui/UISelectable.h"

#include "platform/core/GameObject.h"
#include "platform/data/Reflect.h"
#include "platform/ui/UIRect.h"

namespace loom {

// Turns pointer calls into the press, drag and click hooks of derived controls; the pressed flag
// set by a down gates the moves and the release that follow.
void UISelectable::OnEnable() {
    rect_ = GetComponent<UIRect>();
    if (rect_) rect_->selectable_ = this;
}

void UISelectable::OnDisable() {
    // Another selectable may have claimed the rect since, so only a link that still points here is
    // cleared.
    if (rect_ && rect_->selectable_ == this) rect_->selectable_ = nullptr;
    rect_ = nullptr;
    pressed_ = false;
}

Color UISelectable::tint() const {
    if (!interactable) return disabledColor;
    return pressed_ ? pressedColor : normalColor;
}

void UISelectable::PointerDown(Vector2 p) {
    if (!interactable) return;
    pressed_ = true;
    OnPress(p);
}

void UISelectable::PointerMove(Vector2 p) {
    if (pressed_) OnDrag(p);
}

void UISelectable::PointerUp(Vector2, bool inside) {
    const bool was = pressed_;
    // Cleared before OnClick so that a handler reading pressed(), tint() or scale() sees the
    // control released.
    pressed_ = false;
    if (was && inside && interactable) OnClick();
}

LOOM_COMPONENT(UISelectable) {
    r.Field("interactable", &UISelectable::interactable);
    r.Field("normalColor", &UISelectable::normalColor);
    r.Field("pressedColor", &UISelectable::pressedColor);
    r.Field("disabledColor", &UISelectable::disabledColor);
    r.Field("pressedScale", &UISelectable::pressedScale);
}

}  // namespace loom
