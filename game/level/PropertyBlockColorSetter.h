// PropertyBlockColorSetter: holds a prop's main colour and applies it with the colours derived from it
// by the four-colour rule: highlight = main, shadow = main with HSV value 0.6, rim = main with HSV
// saturation 0.25 (shadow and rim come back opaque). The four go to the prop's renderer through a fresh
// property block, so the shared material is never touched.
//
// While templates are edited, the preview colour debugColor is applied whenever a setting changes
// (when isEditorChoosingFirst is set); the level editing tool calls OnValidate after each edit.
#pragma once

#include "platform/core/Component.h"
#include "platform/core/Ref.h"
#include "platform/math/Color.h"

namespace loom {
class Renderer;
}

namespace loomline {

class PropertyBlockColorSetter : public loom::Component {
public:
    static constexpr const char* strMainColor = "_Color";
    static constexpr const char* strHighlightColor = "_HColor";
    static constexpr const char* strShadowColor = "_SColor";
    static constexpr const char* strRimColor = "_RimColor";

    // Scene data.
    loom::Color debugColor = loom::Color::white();
    bool isEditorChoosingFirst = false;

    loom::Color highlightColor;
    loom::Color shadowColor;
    loom::Color rimColor;

    loom::Color mainColor() const { return _mainCol; }
    // Stores the colour, derives the other three and applies all four.
    void setMainColor(loom::Color c);

    void Awake() override;
    // An edit of the component in the editing tool.
    void OnValidate();

private:
    void GetAndSetOtherColors();
    void SetNewColorToMeshRenderersPropertyBlock();

    loom::Ref<loom::Renderer> rend;  // the prop's own renderer, cached at creation
    loom::Color _mainCol;
};

}  // namespace loomline
