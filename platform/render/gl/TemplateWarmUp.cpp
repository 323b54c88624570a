// The warm-up step: the renderer walks the template scene from where it stopped.
#include "platform/render/gl/TemplateWarmUp.h"

#include <cstddef>

#include "platform/data/AssetDatabase.h"
#include "platform/render/gl/SceneRenderer.h"

namespace loom::gl {

std::function<float(AssetDatabase&)> TemplateWarmUp(SceneRenderer& renderer, int renderersPerFrame) {
    return [&renderer, renderersPerFrame, cursor = std::size_t{0}](AssetDatabase& db) mutable {
        return renderer.Prewarm(db.templates(), cursor, renderersPerFrame);
    };
}

}  // namespace loom::gl
