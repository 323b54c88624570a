// UIGraphic: something drawn in a UIRect — an image or a text. Its colour is multiplied by the fade of
// the view it belongs to and by the pressed look of the control it belongs to. raycastTarget makes it
// catch touches (a dimmed backdrop behind a panel), so they never reach the game below.
#pragma once

#include "platform/core/Component.h"
#include "platform/math/Color.h"

namespace loom {

class UIDrawList;
class UIRect;
struct Rect;

class UIGraphic : public Component {
public:
    Color color = Color::white();
    bool raycastTarget = false;

    void OnEnable() override;
    void OnDisable() override;

    // Adds this graphic's quads for `rect` (pixels), `unit` pixels per reference unit, in `tint`.
    virtual void Draw(UIDrawList& out, const Rect& rect, float unit, Color tint) const = 0;

    UIRect* rect() const { return rect_; }

private:
    UIRect* rect_ = nullptr;
};

}  // namespace loom
