// Clearing the interface canvas to see-through and drawing the overlay pass on it.
#include "platform/web/InterfaceLayer.h"

#include <GLES3/gl3.h>

#include "platform/core/Scene.h"
#include "platform/render/gl/SceneRenderer.h"
#include "platform/web/BrowserCanvas.h"

namespace loom::web {

void InterfaceLayer::Render() {
    const Scene* scene = Scene::Active();
    if (!drawing_ || !scene || canvas_.contextLost()) return;
    canvas_.MakeCurrent();
    glBindFramebuffer(GL_FRAMEBUFFER, 0);
    glViewport(0, 0, width_, height_);
    glClearColor(0, 0, 0, 0);
    glClear(GL_COLOR_BUFFER_BIT);
    renderer_.RenderInterface(*scene, width_, height_);
    picture_.MakeCurrent();
}

}  // namespace loom::web
