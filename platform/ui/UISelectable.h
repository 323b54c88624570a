// UISelectable: the base of the controls a finger works — button, toggle, slider. A touch that begins
// on one is the control's until it lifts: it never reaches the game. While held the control shows its
// pressed look (its graphic tinted pressedColor and drawn slightly smaller); a non-interactable control
// is drawn in disabledColor and still keeps touches from the game below.
#pragma once

#include "platform/core/Component.h"
#include "platform/core/Ref.h"
#include "platform/math/Color.h"
#include "platform/math/Vector2.h"

namespace loom {

class UIGraphic;
class UIRect;

class UISelectable : public Component {
public:
    bool interactable = true;
    Color normalColor = Color::white();
    Color pressedColor{0.82f, 0.82f, 0.82f, 1};
    Color disabledColor{0.7f, 0.7f, 0.7f, 0.6f};
    float pressedScale = 0.94f;

    void OnEnable() override;
    void OnDisable() override;

    bool pressed() const { return pressed_; }
    // The tint and the scale the layout applies to this control's piece of the screen.
    Color tint() const;
    float scale() const { return pressed_ ? pressedScale : 1.0f; }

    // From the UI's input routing; positions in pixels.
    void PointerDown(Vector2 p);
    void PointerMove(Vector2 p);
    void PointerUp(Vector2 p, bool inside);
    void PointerCancel() { pressed_ = false; }

    UIRect* rect() const { return rect_; }
    // Shows the control's state on its graphic and children before they are laid out.
    virtual void ApplyLook() {}

protected:
    virtual void OnPress(Vector2) {}
    virtual void OnDrag(Vector2) {}
    virtual void OnClick() {}

private:
    UIRect* rect_ = nullptr;
    bool pressed_ = false;
};

}  // namespace loom
