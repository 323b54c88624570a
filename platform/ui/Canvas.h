// Canvas: the root of one screenful of interface. It is laid out for a portrait reference size and
// scaled to the real screen by the smaller of the two ratios, so the whole reference area always fits;
// on a taller or wider screen the canvas gains the extra reference units, and pieces anchored to the
// edges follow them. Canvases draw after the 3D scene, lowest sortingOrder first.
#pragma once

#include <vector>

#include "platform/core/Component.h"
#include "platform/math/Rect.h"

namespace loom {

class Canvas : public Component {
public:
    float referenceWidth = 540;
    float referenceHeight = 960;
    int sortingOrder = 0;

    // Pixels per reference unit on a width × height screen.
    float ScaleFor(int width, int height) const;

    void OnEnable() override;
    void OnDisable() override;

    // The enabled canvases, in the order they were enabled.
    static const std::vector<Canvas*>& All();
};

}  // namespace loom
