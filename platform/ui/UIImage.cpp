// Plain, picture and rounded quads, cut by the fill amount.
#include "platform/ui/UIImage.h"

#include <algorithm>
#include <cmath>

#include "platform/data/Reflect.h"
#include "platform/render/Texture.h"
#include "platform/ui/UIDrawList.h"

namespace loom {

namespace {

// Turns an image into quads for a draw list: one for plain colour or a picture, up to nine for a
// rounded box. Draw first fits the rectangle to the picture's aspect, then cuts it by the fill
// amount, then picks the shape. Rounded boxes share one white disc, built here on first use: a
// pixel's alpha is how far its centre lies inside the radius of 32, clamped to 0 to 1, which gives
// a soft edge about one pixel wide.
Texture MakeCorner() {
    constexpr int kSize = 64;
    Texture t(kSize, kSize, {255, 255, 255, 0});
    const float r = kSize * 0.5f;
    for (int y = 0; y < kSize; ++y)
        for (int x = 0; x < kSize; ++x) {
            const float d = std::hypot(x + 0.5f - r, y + 0.5f - r);
            const float a = std::clamp(r - d, 0.0f, 1.0f);
            t.SetPixel(x, y, {255, 255, 255, static_cast<std::uint8_t>(std::lround(a * 255))});
        }
    t.Apply();
    t.wrapMode = TextureWrapMode::Clamp;
    t.setName("ui corner");
    return t;
}

}  // namespace

const Texture& UIImage::CornerTexture() {
    static const Texture corner = MakeCorner();
    return corner;
}

void UIImage::Draw(UIDrawList& out, const Rect& rect, float unit, Color tint) const {
    const Color32 c = ToUIColor32({color.r * tint.r, color.g * tint.g, color.b * tint.b, color.a * tint.a});
    Rect r = rect;
    if (preserveAspect && sprite && sprite->height() > 0 && r.height > 0) {
        const float aspect = static_cast<float>(sprite->width()) / static_cast<float>(sprite->height());
        // The box is wider than the picture, so height decides: a 200 × 100 picture in a 300 × 100
        // box has 3 > 2, becomes 200 wide and moves right by 50. Otherwise width decides and the
        // spare height is split.
        if (r.width / r.height > aspect) {
            const float w = r.height * aspect;
            r = {r.x + (r.width - w) * 0.5f, r.y, w, r.height};
        } else {
            const float h = r.width / aspect;
            r = {r.x, r.y + (r.height - h) * 0.5f, r.width, h};
        }
    }
    float u0 = 0, v0 = 0, u1 = 1, v1 = 1;
    const float f = std::clamp(fillAmount, 0.0f, 1.0f);
    if (fillMethod == UIFillMethod::Horizontal) {
        if (f <= 0) return;
        const float w = r.width * f;
        // Rectangle and uv are cut by the same fraction, so the picture is uncovered and not
        // squeezed. With f = 0.25 on a width of 200, the left origin gives width 50 and u1 = 0.25;
        // the right origin moves x by 150 and sets u0 = 0.75.
        if (fillOrigin == 0) { r.width = w; u1 = f; }
        else { r.x += r.width - w; r.width = w; u0 = 1 - f; }
    } else if (fillMethod == UIFillMethod::Vertical) {
        if (f <= 0) return;
        const float h = r.height * f;
        if (fillOrigin == 0) { r.height = h; v1 = f; }
        else { r.y += r.height - h; r.height = h; v0 = 1 - f; }
    }
    // A sprite takes precedence over Rounded. The rounded box is built from the rectangle already
    // cut by the fill, so its cut end is rounded too.
    if (imageType == UIImageType::Rounded && !sprite) {
        DrawRounded(out, r, cornerRadius * unit, c);
        return;
    }
    out.Quad(sprite, r, u0, v0, u1, v1, c);
}

// Nine pieces: the corners are quarters of the disc, the edges and the middle its solid centre.
void UIImage::DrawRounded(UIDrawList& out, const Rect& r, float radius, Color32 c) const {
    // Capped at half the shorter side so that opposite corners never overlap: a radius of 30 on a
    // 100 × 40 box becomes 20, the middle row has no height left, and Quad skips it.
    const float rad = std::max(0.0f, std::min({radius, r.width * 0.5f, r.height * 0.5f}));
    const Texture* t = &CornerTexture();
    const float xs[4] = {r.x, r.x + rad, r.xMax() - rad, r.xMax()};
    const float ys[4] = {r.y, r.y + rad, r.yMax() - rad, r.yMax()};
    // The repeated 0.5 gives the middle pieces no extent in the texture: an edge piece stretches
    // the disc's centre column or row and so keeps the soft rim, while the middle piece samples
    // the centre alone.
    const float us[4] = {0, 0.5f, 0.5f, 1};
    for (int j = 0; j < 3; ++j)
        for (int i = 0; i < 3; ++i)
            out.Quad(t, Rect::MinMaxRect(xs[i], ys[j], xs[i + 1], ys[j + 1]), us[i], us[j], us[i + 1], us[j + 1], c);
}

LOOM_ENUM(UIImageType, Simple, Rounded)
LOOM_ENUM(UIFillMethod, None, Horizontal, Vertical)

LOOM_COMPONENT(UIImage) {
    // Brings in the fields UIGraphic registers, color and raycastTarget.
    r.Base<UIGraphic>();
    r.Field("sprite", &UIImage::sprite);
    r.Field("imageType", &UIImage::imageType);
    r.Field("cornerRadius", &UIImage::cornerRadius);
    r.Field("fillMethod", &UIImage::fillMethod);
    r.Field("fillOrigin", &UIImage::fillOrigin);
    r.Field("fillAmount", &UIImage::fillAmount);
    r.Field("preserveAspect", &UIImage::preserveAspect);
}

}  // namespace loom
