// Canvas: the root of one screenful of interface. It is laid out for a portrait reference size and
// scaled to the real screen by the smaller of the two ratios, so the whole reference area always fits;
// on a taller or wider screen the canvas gains the extra reference units, and pieces anchored to the
// edges follow them. A canvas is a renderer of the overlay pass: its frame of quads (laid out by the
// UI system) draws after every camera, over the 3D scene of the same frame, lowest sortingOrder first.
#pragma once

#include <vector>

#include "platform/math/Rect.h"
#include "platform/render/Renderer.h"
#include "platform/ui/UIDrawList.h"

namespace loom {

class Canvas : public Renderer {
public:
    float referenceWidth = 540;
    float referenceHeight = 960;

    Bounds bounds() const override { return {}; }
    // This frame's quads, in drawing order (filled by the layout pass).
    const UIDrawList& drawList() const { return drawList_; }
    UIDrawList& drawList() { return drawList_; }

    // Pixels per reference unit on a width × height screen.
    float ScaleFor(int width, int height) const;

    void OnEnable() override;
    void OnDisable() override;

    // The enabled canvases, in the order they were enabled.
    static const std::vector<Canvas*>& All();

private:
    UIDrawList drawList_;
};

}  // namespace loom
