// Canvas scale and the list of canvases.
#include "platform/ui/Canvas.h"

#include <algorithm>

#include "platform/data/Reflect.h"

namespace loom {

namespace {
PerContext<std::vector<Canvas*>> gCanvases;  // each engine context's enabled canvases
std::vector<Canvas*>& Canvases() { return *gCanvases; }
}  // namespace

float Canvas::ScaleFor(int width, int height) const {
    // Reference sizes below 1 count as 1, so the divisions never meet a zero.
    const float rw = referenceWidth > 1 ? referenceWidth : 1, rh = referenceHeight > 1 ? referenceHeight : 1;
    // A 1080 × 2400 screen with a 540 × 960 reference gives min(2, 2.5) = 2.
    return std::min(static_cast<float>(width) / rw, static_cast<float>(height) / rh);
}

void Canvas::OnEnable() {
    // Uses the canvas's own context, so OnDisable searches the same list that it was added to
    // here.
    gCanvases.in(context()).push_back(this);
}

void Canvas::OnDisable() {
    auto& all = gCanvases.in(context());
    // Removing keeps the remaining canvases in the order they were enabled.
    all.erase(std::remove(all.begin(), all.end(), this), all.end());
}

const std::vector<Canvas*>& Canvas::All() { return Canvases(); }

LOOM_COMPONENT(Canvas) {
    r.Field("referenceWidth", &Canvas::referenceWidth);
    r.Field("referenceHeight", &Canvas::referenceHeight);
    r.Base<Renderer>();
}

}  // namespace loom
