// PropertyBlockColorSetter: the four-colour rule and its property block.
#include "game/level/PropertyBlockColorSetter.h"

#include "game/common/ExtensionMethods.h"
#include "platform/core/GameObject.h"
#include "platform/data/Reflect.h"
#include "platform/render/MaterialPropertyBlock.h"
#include "platform/render/Renderer.h"

namespace loomline {

namespace {
// Expands one main colour into the four the shader reads and hands them to the renderer together.
// setMainColor drives it in a fixed order: store, derive, push, because the push reads the members
// that the derivation has just filled. An editor preview takes the same path through OnValidate,
// so it also replaces the stored main colour.
constexpr float kShadowBrightness = 0.6f;
constexpr float kRimSaturation = 0.25f;
}  // namespace

void PropertyBlockColorSetter::Awake() { rend = GetComponent<loom::Renderer>(); }

void PropertyBlockColorSetter::OnValidate() {
    if (isEditorChoosingFirst) setMainColor(debugColor);
}

void PropertyBlockColorSetter::setMainColor(loom::Color c) {
    _mainCol = c;
    GetAndSetOtherColors();
    SetNewColorToMeshRenderersPropertyBlock();
}

void PropertyBlockColorSetter::GetAndSetOtherColors() {
    rimColor = ExtensionMethods::ChangeSaturationTo(_mainCol, kRimSaturation);
    highlightColor = _mainCol;
    // The value is set, not scaled: a main colour of value 0.3 gets a shadow of 0.6, brighter than
    // itself.
    shadowColor = ExtensionMethods::ChangeBrightnessTo(_mainCol, kShadowBrightness);
}

void PropertyBlockColorSetter::SetNewColorToMeshRenderersPropertyBlock() {
    loom::MaterialPropertyBlock block;
    block.SetColor(strMainColor, _mainCol);
    block.SetColor(strHighlightColor, highlightColor);
    block.SetColor(strShadowColor, shadowColor);
    block.SetColor(strRimColor, rimColor);
    // Covers a colour set before Awake has cached the renderer.
    if (!rend) rend = GetComponent<loom::Renderer>();
    if (loom::Renderer* r = rend.get()) r->SetPropertyBlock(block);
}

LOOM_COMPONENT(PropertyBlockColorSetter) {
    r.Field("debugColor", &PropertyBlockColorSetter::debugColor);
    r.Field("isEditorChoosingFirst", &PropertyBlockColorSetter::isEditorChoosingFirst);
}

}  // namespace loomline
