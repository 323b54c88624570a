// LineRenderer: per-point width and colour, and the bounds.
#include "platform/render/LineRenderer.h"

#include <algorithm>

#include "platform/core/GameObject.h"
#include "platform/data/Reflect.h"

namespace loom {

namespace {
// Spreads width and colour evenly by point index, not by distance along the line: index 1 of 5
// points gives 0.25. A line of one point takes the start values, which also avoids dividing by
// zero. The bounds use the same widths and the points in world space.
float Along(int i, int count) { return count > 1 ? static_cast<float>(i) / static_cast<float>(count - 1) : 0.0f; }
}  // namespace

float LineRenderer::WidthAt(int i) const {
    const float t = Along(i, positionCount());
    // From 0.1 to 0.3 over 5 points, index 1 gives 0.15 before the multiplier.
    return (startWidth + (endWidth - startWidth) * t) * widthMultiplier;
}

Color LineRenderer::ColorAt(int i) const { return Color::Lerp(startColor, endColor, Along(i, positionCount())); }

Bounds LineRenderer::bounds() const {
    const Transform* t = transform();
    if (positions.empty()) return Bounds(t->position(), Vector3::zero());
    auto world = [&](Vector3 p) { return useWorldSpace ? p : t->TransformPoint(p); };
    // Starts at the first point so that the world origin is not drawn into the box.
    Bounds b(world(positions[0]), Vector3::zero());
    for (const Vector3& p : positions) b.Encapsulate(world(p));
    // Interpolated widths stay between the two ends, so the larger end covers every point.
    b.Expand(std::max(startWidth, endWidth) * widthMultiplier);
    return b;
}

}  // namespace loom

LOOM_COMPONENT(loom::LineRenderer) {
    using loom::LineRenderer;
    r.Base<loom::Renderer>();
    r.Field("positions", &LineRenderer::positions);
    r.Field("startWidth", &LineRenderer::startWidth);
    r.Field("endWidth", &LineRenderer::endWidth);
    r.Field("widthMultiplier", &LineRenderer::widthMultiplier);
    r.Field("startColor", &LineRenderer::startColor);
    r.Field("endColor", &LineRenderer::endColor);
    r.Field("useWorldSpace", &LineRenderer::useWorldSpace);
    r.Field("loop", &LineRenderer::loop);
}
