// TemplateWarmUp: the GPU stage of a background scene load. While the entry scene shows its percentage,
// the renderer uploads the meshes and textures of the templates the load has read (the asset database's
// template scene), a few renderers a frame, so the game scene's first frame finds them on the GPU.
// Shapes that draw install it with SceneManager::SetWarmUp and take it away when they finish.
#pragma once

#include <functional>

namespace loom {
class AssetDatabase;
}

namespace loom::gl {

class SceneRenderer;

std::function<float(AssetDatabase&)> TemplateWarmUp(SceneRenderer& renderer, int renderersPerFrame = 48);

}  // namespace loom::gl
