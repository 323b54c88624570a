// UIDrawList: one frame of interface as textured, coloured quads in screen pixels (bottom-left origin),
// in drawing order, grouped into batches of one texture. The layout pass fills it; the GL side draws it
// after the 3D scene. Its storage is kept from frame to frame, so a steady frame allocates nothing.
#pragma once

#include <cstdint>
#include <vector>

#include "platform/math/Color.h"
#include "platform/math/Color32.h"
#include "platform/math/Rect.h"

namespace loom {

class Texture;

// A colour's bytes, clamped and rounded.
Color32 ToUIColor32(Color c);

struct UIVertex {
    float x, y, u, v;
    Color32 color;
};

struct UIBatch {
    const Texture* texture;  // null: plain colour
    std::uint32_t firstQuad, quadCount;
};

class UIDrawList {
public:
    void Clear(int width, int height);
    // A quad over `rect` showing the texture's area from (u0, v0) to (u1, v1).
    void Quad(const Texture* texture, const Rect& rect, float u0, float v0, float u1, float v1, Color32 color);

    int width() const { return width_; }
    int height() const { return height_; }
    const std::vector<UIVertex>& vertices() const { return vertices_; }  // four per quad
    const std::vector<UIBatch>& batches() const { return batches_; }
    std::size_t quadCount() const { return vertices_.size() / 4; }

private:
    std::vector<UIVertex> vertices_;
    std::vector<UIBatch> batches_;
    int width_ = 0, height_ = 0;
};

}  // namespace loom
