// A graphic tells its UIRect it is there while it is enabled.
#include "platform/ui/UIGraphic.h"

#include "platform/core/GameObject.h"
#include "platform/data/Reflect.h"
#include "platform/ui/UIRect.h"

namespace loom {

void UIGraphic::OnEnable() {
    rect_ = GetComponent<UIRect>();
    if (rect_) rect_->graphic_ = this;
}

void UIGraphic::OnDisable() {
    if (rect_ && rect_->graphic_ == this) rect_->graphic_ = nullptr;
    rect_ = nullptr;
}

LOOM_COMPONENT(UIGraphic) {
    r.Field("color", &UIGraphic::color);
    r.Field("raycastTarget", &UIGraphic::raycastTarget);
}

}  // namespace loom
