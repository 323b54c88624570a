// ExtensionMethods: remap and HSV colour changes.
#include "game/common/ExtensionMethods.h"

namespace loomline {

// Remaps numbers linearly between ranges, and edits colours by converting to HSV, replacing one
// component and converting back.
float ExtensionMethods::Remap(float value, float from1, float to1, float from2, float to2) {
    // from1 and to1 must differ, as their gap is the divisor. 15 taken from 0..10 to 0..100 gives
    // 150.
    return (value - from1) / (to1 - from1) * (to2 - from2) + from2;
}

loom::Color ExtensionMethods::ChangeSaturationToHalf(loom::Color _col) {
    float h, s, v;
    loom::Color::RGBToHSV(_col, h, s, v);
    // Relative to the current saturation, so repeated calls keep fading: 0.8, 0.4, 0.2.
    return loom::Color::HSVToRGB(h, s * 0.5f, v, true);
}

loom::Color ExtensionMethods::ChangeBrightnessTo(loom::Color _col, float brightness) {
    float h, s, v;
    loom::Color::RGBToHSV(_col, h, s, v);
    return loom::Color::HSVToRGB(h, s, brightness, true);
}

loom::Color ExtensionMethods::ChangeSaturationTo(loom::Color _col, float saturation) {
    float h, s, v;
    loom::Color::RGBToHSV(_col, h, s, v);
    return loom::Color::HSVToRGB(h, saturation, v, true);
}

}  // namespace loomline
