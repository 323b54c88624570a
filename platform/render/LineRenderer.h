// LineRenderer: a strip through a list of points (ropes and yarn draw with it). Widths and colours run
// from the first point to the last; the GL side turns the strip to face the camera.
#pragma once

#include <vector>

#include "platform/math/Color.h"
#include "platform/math/Vector3.h"
#include "platform/render/Renderer.h"

namespace loom {

class LineRenderer : public Renderer {
public:
    int positionCount() const { return static_cast<int>(positions.size()); }
    void setPositionCount(int n) { positions.resize(static_cast<std::size_t>(n < 0 ? 0 : n)); }
    // Out-of-range indices are ignored (Set) or give the zero vector (Get).
    void SetPosition(int i, Vector3 p) {
        if (i >= 0 && i < positionCount()) positions[static_cast<std::size_t>(i)] = p;
    }
    Vector3 GetPosition(int i) const {
        return i >= 0 && i < positionCount() ? positions[static_cast<std::size_t>(i)] : Vector3::zero();
    }
    void SetPositions(const std::vector<Vector3>& p) { positions.assign(p.begin(), p.end()); }

    // Width at a point, interpolated by its index along the line, in world units.
    float WidthAt(int i) const;
    Color ColorAt(int i) const;

    // The points (in world space, or this object's space without useWorldSpace), widened by the widest
    // half-width.
    Bounds bounds() const override;

    // Data fields.
    std::vector<Vector3> positions;
    float startWidth = 0.1f;
    float endWidth = 0.1f;
    float widthMultiplier = 1.0f;
    Color startColor = Color::white();
    Color endColor = Color::white();
    bool useWorldSpace = true;
    bool loop = false;
};

}  // namespace loom
