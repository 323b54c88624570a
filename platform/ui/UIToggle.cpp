// The switch's state and look.
#include "platform/ui/UIToggle.h"

#include "platform/data/Reflect.h"
#include "platform/ui/UIGraphic.h"
#include "platform/ui/UIRect.h"

namespace loom {

// Keeps an on/off state that ApplyLook reads afresh for the colour and knob, so a silent change
// shows too.
void UIToggle::SetIsOn(bool on) {
    if (on == isOn) return;
    isOn = on;
    onValueChanged.Raise(on);
}

void UIToggle::SetIsOnWithoutNotify(bool on) { isOn = on; }

void UIToggle::ApplyLook() {
    if (UIRect* r = rect(); r && r->graphic()) r->graphic()->color = isOn ? onColor : offColor;
    if (UIRect* k = knob.get()) {
        const float x = isOn ? 1.0f : 0.0f;
        // The pivot moves with the anchors so that the knob lines up by its right edge when on and
        // its left edge when off.
        k->anchorMin.x = k->anchorMax.x = k->pivot.x = x;
    }
}

LOOM_COMPONENT(UIToggle) {
    r.Base<UISelectable>();
    r.Field("isOn", &UIToggle::isOn);
    r.Field("onColor", &UIToggle::onColor);
    r.Field("offColor", &UIToggle::offColor);
    r.Field("knob", &UIToggle::knob);
}

}  // namespace loom
