// Color: the HSV conversions behind the game's derived shadow and rim colours.
#include "platform/math/Color.h"

#include <cmath>

#include "platform/math/Mathf.h"

namespace loom {

void Color::RGBToHSV(Color rgb, float& h, float& s, float& v) {
    const float max = Mathf::Max(rgb.r, Mathf::Max(rgb.g, rgb.b));
    const float min = Mathf::Min(rgb.r, Mathf::Min(rgb.g, rgb.b));
    const float delta = max - min;
    v = max;
    s = max > 0.0f ? delta / max : 0.0f;
    // Greys and black leave here, before delta is used as a divisor.
    if (delta <= 0.0f) {
        h = 0.0f;
        return;
    }
    // Hexcone: which channel is largest picks the sextant, the other two place the hue inside it.
    float sextant;
    if (rgb.r == max) {
        sextant = (rgb.g - rgb.b) / delta;
    } else if (rgb.g == max) {
        sextant = 2.0f + (rgb.b - rgb.r) / delta;
    } else {
        sextant = 4.0f + (rgb.r - rgb.g) / delta;
    }
    h = sextant / 6.0f;
    // Red with more blue than green gives a negative sextant: (1, 0, 0.5) has -0.5, so h is about
    // -0.083 and wraps to 0.917.
    if (h < 0.0f) h += 1.0f;
}

Color Color::HSVToRGB(float h, float s, float v, bool hdr) {
    Color out(v, v, v, 1.0f);
    if (s != 0.0f) {
        const float h6 = h * 6.0f;
        const float sector = std::floor(h6);
        const float f = h6 - sector;
        // Within a sector one channel stays at v and one at p, while the third slides: t rises
        // from p to v as f grows, q falls from v to p.
        const float p = v * (1.0f - s);
        const float q = v * (1.0f - s * f);
        const float t = v * (1.0f - s * (1.0f - f));
        // % keeps the sign of a negative sector, hence the added 6: h = -0.25 has sector -2, which
        // becomes 4, the same as for h = 0.75.
        switch (((static_cast<int>(sector) % 6) + 6) % 6) {
            case 0: out = {v, t, p, 1.0f}; break;
            case 1: out = {q, v, p, 1.0f}; break;
            case 2: out = {p, v, t, 1.0f}; break;
            case 3: out = {p, q, v, 1.0f}; break;
            case 4: out = {t, p, v, 1.0f}; break;
            default: out = {v, p, q, 1.0f}; break;
        }
    }
    if (!hdr) {
        out.r = Mathf::Clamp01(out.r);
        out.g = Mathf::Clamp01(out.g);
        out.b = Mathf::Clamp01(out.b);
    }
    return out;
}

}  // namespace loom
