// TextMesh: text in the 3D world — the finish steps' multipliers ("x1" … "x10") lying on the steps. It
// builds a flat mesh of glyph quads from the font atlas in the object's local XY plane (x to the right,
// y up, seen from -z), centred on the object, characterSize world units tall, and gives it to the
// object's MeshFilter with an unlit, blended material of its own, so the MeshRenderer beside it draws
// it with the scene (fog included). The mesh is rebuilt only when the text changes.
#pragma once

#include <memory>
#include <string>
#include <string_view>

#include "platform/core/Component.h"
#include "platform/math/Color.h"
#include "platform/render/Material.h"
#include "platform/render/Mesh.h"

namespace loom {

class Font;

class TextMesh : public Component {
public:
    std::string text;
    Font* font = nullptr;        // null: Font::Default()
    float characterSize = 1;     // world units from the lowest descender to the highest ascender
    Color color = Color::white();

    void Awake() override;
    void SetText(std::string_view s);

    const Mesh* mesh() const { return mesh_.get(); }

private:
    void Rebuild();

    std::unique_ptr<Mesh> mesh_;
    std::unique_ptr<Material> material_;
};

}  // namespace loom
