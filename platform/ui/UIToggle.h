// UIToggle: an on/off switch. A tap flips it and raises onValueChanged(isOn). It shows its state by
// tinting its own graphic onColor or offColor and by sliding its knob (a child UIRect) to the right
// when on, to the left when off.
#pragma once

#include "platform/core/Event.h"
#include "platform/core/Ref.h"
#include "platform/ui/UISelectable.h"

namespace loom {

class UIRect;

class UIToggle : public UISelectable {
public:
    bool isOn = true;
    Color onColor{0.30f, 0.80f, 0.45f, 1};
    Color offColor{0.72f, 0.72f, 0.76f, 1};
    Ref<UIRect> knob;
    Event<bool> onValueChanged;

    void SetIsOn(bool on);               // raises onValueChanged when it changes
    void SetIsOnWithoutNotify(bool on);  // shows a stored value

    // Places the knob and colours the track for the current state (the layout calls it).
    void ApplyLook() override;

protected:
    void OnClick() override { SetIsOn(!isOn); }
};

}  // namespace loom
