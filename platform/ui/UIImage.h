// UIImage: a plain or rounded rectangle of colour, or a picture from a texture, tinted by its colour.
// fillAmount (0 to 1) shows only part of it, growing from fillOrigin along fillMethod — the finish
// screen's hair picture fills from the top down this way, a progress bar from the left.
#pragma once

#include "platform/math/Color32.h"
#include "platform/ui/UIGraphic.h"

namespace loom {

class Texture;

enum class UIImageType { Simple, Rounded };
enum class UIFillMethod { None, Horizontal, Vertical };

class UIImage : public UIGraphic {
public:
    Texture* sprite = nullptr;  // null: plain colour
    UIImageType imageType = UIImageType::Simple;
    float cornerRadius = 16;    // reference units, for Rounded
    UIFillMethod fillMethod = UIFillMethod::None;
    int fillOrigin = 0;         // 0: from the left / bottom, 1: from the right / top
    float fillAmount = 1;
    bool preserveAspect = false;

    void Draw(UIDrawList& out, const Rect& rect, float unit, Color tint) const override;

    // The white disc the rounded corners are cut from (64 × 64, antialiased edge).
    static const Texture& CornerTexture();

private:
    void DrawRounded(UIDrawList& out, const Rect& rect, float radius, Color32 c) const;
};

}  // namespace loom
