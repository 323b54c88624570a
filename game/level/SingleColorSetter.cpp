// SingleColorSetter: one colour through a fresh property block.
#include "game/level/SingleColorSetter.h"

#include "platform/render/Material.h"
#include "platform/render/MaterialPropertyBlock.h"
#include "platform/render/Renderer.h"

namespace loomline {

void SingleColorSetter::Apply(loom::Renderer* renderer, loom::Color color) {
    if (!renderer) return;
    loom::MaterialPropertyBlock block;
    block.SetColor(loom::Material::ColorId(), color);
    renderer->SetPropertyBlock(block);
}

}  // namespace loomline
