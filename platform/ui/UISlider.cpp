// The bar's value, fill and drag.
#include "platform/ui/UISlider.h"

#include <algorithm>

#include "platform/data/Reflect.h"
#include "platform/ui/UIRect.h"

namespace loom {

// Maps the value to a fraction for the fill, and a finger's x back to a value that goes through
// SetValue.
float UISlider::normalizedValue() const {
    const float span = maxValue - minValue;
    if (span == 0) return 0;
    return std::clamp((value - minValue) / span, 0.0f, 1.0f);
}

void UISlider::SetValue(float v) {
    // The ends may be given in reverse, and std::clamp needs its low bound first.
    const float lo = std::min(minValue, maxValue), hi = std::max(minValue, maxValue);
    v = std::clamp(v, lo, hi);
    if (v == value) return;
    value = v;
    onValueChanged.Raise(v);
}

void UISlider::ApplyLook() {
    if (UIRect* f = fillRect.get()) {
        f->anchorMin.x = 0;
        f->anchorMax.x = normalizedValue();
    }
}

void UISlider::OnDrag(Vector2 p) {
    const UIRect* r = rect();
    if (!r || r->screenRect().width <= 0) return;
    const float t = std::clamp((p.x - r->screenRect().x) / r->screenRect().width, 0.0f, 1.0f);
    // With ends 10 and 20, a finger a quarter of the way along gives 10 + 10 * 0.25 = 12.5.
    SetValue(minValue + (maxValue - minValue) * t);
}

LOOM_COMPONENT(UISlider) {
    r.Base<UISelectable>();
    r.Field("minValue", &UISlider::minValue);
    r.Field("maxValue", &UISlider::maxValue);
    r.Field("value", &UISlider::value);
    r.Field("fillRect", &UISlider::fillRect);
}

}  // namespace loom
