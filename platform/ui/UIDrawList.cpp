// Quads appended in order; a new batch starts whenever the texture changes.
#include "platform/ui/UIDrawList.h"

#include <algorithm>
#include <cmath>

namespace loom {

// Collects a frame's quads as four vertices each, with colours turned into bytes, and groups
// neighbouring quads of one texture into batches. Clear starts a frame; after it, the order of
// Quad calls is the drawing order.
Color32 ToUIColor32(Color c) {
    auto b = [](float v) { return static_cast<std::uint8_t>(std::lround(std::clamp(v, 0.0f, 1.0f) * 255.0f)); };
    return {b(c.r), b(c.g), b(c.b), b(c.a)};
}

void UIDrawList::Clear(int width, int height) {
    vertices_.clear();
    batches_.clear();
    width_ = width;
    height_ = height;
}

void UIDrawList::Quad(const Texture* texture, const Rect& r, float u0, float v0, float u1, float v1, Color32 c) {
    // Tested before a batch is opened, so an invisible quad never splits one.
    if (c.a == 0 || r.width == 0 || r.height == 0) return;
    // Read before the vertices are added, so it is this quad's own index. Textures A, A, B, A give
    // three batches, starting at quads 0, 2 and 3.
    const auto first = static_cast<std::uint32_t>(quadCount());
    if (batches_.empty() || batches_.back().texture != texture) batches_.push_back({texture, first, 0});
    ++batches_.back().quadCount;
    vertices_.push_back({r.x, r.y, u0, v0, c});
    vertices_.push_back({r.xMax(), r.y, u1, v0, c});
    vertices_.push_back({r.xMax(), r.yMax(), u1, v1, c});
    vertices_.push_back({r.x, r.yMax(), u0, v1, c});
}

}  // namespace loom
