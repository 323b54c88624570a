// ExtensionMethods: small pure helpers several parts of the game share: an unclamped linear remap and
// three colour changes in the HSV model (each returns an opaque colour, whatever the input's alpha).
#pragma once

#include "platform/math/Color.h"

namespace loomline {

class ExtensionMethods {
public:
    // (value - from1) / (to1 - from1) * (to2 - from2) + from2, in single precision, not clamped.
    static float Remap(float value, float from1, float to1, float from2, float to2);

    static loom::Color ChangeSaturationToHalf(loom::Color _col);
    // Sets the HSV value; above 1 gives channels above 1.
    static loom::Color ChangeBrightnessTo(loom::Color _col, float brightness);
    static loom::Color ChangeSaturationTo(loom::Color _col, float saturation);
};

}  // namespace loomline
