// Binding the target and drawing the frame.
#include "platform/render/gl/RenderSystem.h"

#include "platform/render/gl/RenderTarget.h"

namespace loom::gl {

void RenderSystem::Render() {
    if (!drawing_) return;
    if (target_) {
        target_->Bind();
        renderer_.RenderCameras(scene_, target_->width(), target_->height());
    } else {
        glBindFramebuffer(GL_FRAMEBUFFER, 0);
        renderer_.RenderCameras(scene_, width_, height_);
    }
}

}  // namespace loom::gl
