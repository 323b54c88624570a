// Glyph quads as a mesh for the scene renderer.
#include "platform/ui/TextMesh.h"

#include <vector>

#include "platform/core/GameObject.h"
#include "platform/data/Reflect.h"
#include "platform/render/MeshFilter.h"
#include "platform/render/MeshRenderer.h"
#include "platform/ui/Font.h"
#include "platform/ui/UIText.h"

namespace loom {

// Builds a flat mesh of glyph quads for a string and keeps it up to date. Awake creates the mesh
// and material, fills them through Rebuild and hands raw pointers to the MeshFilter and
// MeshRenderer beside it, if there are any; this component stays the owner. Before Awake, SetText
// only stores the string, which Awake then builds from.
void TextMesh::Awake() {
    mesh_ = std::make_unique<Mesh>();
    mesh_->setName("text " + text);
    material_ = std::make_unique<Material>("Unlit");
    material_->setName("text");
    material_->setTransparent(true);
    material_->SetFloat("_Cull", 0);  // readable from behind as well as in front
    Rebuild();
    if (auto* filter = GetComponent<MeshFilter>()) filter->sharedMesh = mesh_.get();
    if (auto* renderer = GetComponent<MeshRenderer>()) renderer->setSharedMaterial(material_.get());
}

void TextMesh::SetText(std::string_view s) {
    // Only a different string leads to a rebuild, so a direct change to font, characterSize or
    // color shows up at the next one.
    if (s == text) return;
    text.assign(s.data(), s.size());
    if (mesh_) Rebuild();
}

void TextMesh::Rebuild() {
    Font& f = font ? *font : *Font::Default();
    material_->setMainTexture(&f.atlas());
    material_->setColor(color);
    // Maps the font's line height to characterSize: a line of 80 atlas pixels at size 2 gives
    // 0.025 world units per pixel.
    const float scale = characterSize / f.lineHeight();
    const float width = UIText::MeasureWidth(f, text, characterSize);
    // Centred: the pen starts half the width to the left, the baseline sits so the line's middle is at 0.
    float pen = -width * 0.5f;
    // descent is negative, so half the sum is the middle of the line above the baseline: 60 and
    // -15 give 22.5 atlas pixels, and the baseline drops by that much, scaled.
    const float baseline = -(f.ascent() + f.descent()) * 0.5f * scale;
    std::vector<Vector3> v;
    std::vector<Vector2> uv;
    std::vector<Color> c;
    std::vector<int> tri;
    // The loop has no step of its own and relies on NextCodepoint to move i forward.
    for (std::size_t i = 0; i < text.size();) {
        const Glyph& g = f.Find(UIText::NextCodepoint(text, i));
        // A glyph without width, such as a space, adds no quad but still moves the pen.
        if (g.x1 > g.x0) {
            const int b = static_cast<int>(v.size());
            const float x0 = pen + g.x0 * scale, x1 = pen + g.x1 * scale;
            const float y0 = baseline + g.y0 * scale, y1 = baseline + g.y1 * scale;
            v.insert(v.end(), {{x0, y0, 0}, {x1, y0, 0}, {x1, y1, 0}, {x0, y1, 0}});
            uv.insert(uv.end(), {{g.u0, g.v0}, {g.u1, g.v0}, {g.u1, g.v1}, {g.u0, g.v1}});
            // White, because color is set on the material and not on the vertices.
            c.insert(c.end(), 4, Color::white());
            // Clockwise seen from -z: the front face under the game's winding.
            tri.insert(tri.end(), {b, b + 3, b + 2, b, b + 2, b + 1});
        }
        pen += g.advance * scale;
    }
    mesh_->Clear();
    mesh_->setVertices(std::move(v));
    mesh_->setUV(std::move(uv));
    mesh_->setColors(std::move(c));
    mesh_->setTriangles(std::move(tri));
    mesh_->RecalculateNormals();
    mesh_->RecalculateBounds();
}

LOOM_COMPONENT(TextMesh) {
    r.Field("text", &TextMesh::text);
    r.Field("font", &TextMesh::font);
    r.Field("characterSize", &TextMesh::characterSize);
    r.Field("color", &TextMesh::color);
}

}  // namespace loom
