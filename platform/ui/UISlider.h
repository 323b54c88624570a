// UISlider: a value between minValue and maxValue shown as a bar — its fill (a child UIRect) reaches
// from the left edge to the value's fraction. A slider that is interactable follows a dragging finger
// and raises onValueChanged; the level progress bar is not interactable, so it only shows.
#pragma once

#include "platform/core/Event.h"
#include "platform/core/Ref.h"
#include "platform/ui/UISelectable.h"

namespace loom {

class UIRect;

class UISlider : public UISelectable {
public:
    float minValue = 0;
    float maxValue = 1;
    float value = 0;
    Ref<UIRect> fillRect;
    Event<float> onValueChanged;

    // The value's place between the ends, 0 to 1 (0 when the range is empty).
    float normalizedValue() const;
    void SetValue(float v);

    // Stretches the fill to the value (the layout calls it).
    void ApplyLook() override;

protected:
    void OnPress(Vector2 p) override { OnDrag(p); }
    void OnDrag(Vector2 p) override;
};

}  // namespace loom
