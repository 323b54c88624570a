// Binding the target and drawing the frame.
#include "platform/render/gl/RenderSystem.h"

#include "platform/core/Scene.h"
#include "platform/render/gl/RenderTarget.h"

namespace loom::gl {

void RenderSystem::Render() {
    if (!drawing_) return;
    const Scene* active = scene_ ? scene_ : Scene::Active();
    if (!active) return;
    const Scene& scene = *active;
    if (target_) {
        target_->Bind();
        renderer_.RenderCameras(scene, target_->width(), target_->height());
    } else {
        glBindFramebuffer(GL_FRAMEBUFFER, 0);
        renderer_.RenderCameras(scene, width_, height_);
    }
}

}  // namespace loom::gl
