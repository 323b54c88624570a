// Binding the target and drawing the frame.
#include "platform/render/gl/RenderSystem.h"

#include <algorithm>
#include <cmath>
#include <string_view>

#include "platform/core/Scene.h"
#include "platform/render/gl/RenderTarget.h"

namespace loom::gl {

// Matches by substring because GL's name carries more than the driver, as in "llvmpipe (LLVM
// 15.0.6, 256 bits)". Case matters, and a name with none of the three counts as a GPU.
bool RenderQuality::IsSoftware(std::string_view name) {
    return name.find("llvmpipe") != std::string_view::npos || name.find("softpipe") != std::string_view::npos ||
           name.find("SwiftShader") != std::string_view::npos;
}

RenderQuality RenderQuality::ForRenderer(std::string_view name) {
    RenderQuality q;
    // Four samples make offscreen() true even at full scale, so a GPU takes the offscreen path
    // while a software renderer draws straight to its target.
    q.samples = IsSoftware(name) ? 0 : 4;
    return q;
}

// Scene and renderer are borrowed, so both must outlive this system.
RenderSystem::RenderSystem(Scene& scene, SceneRenderer& renderer) : scene_(&scene), renderer_(renderer) {}
RenderSystem::RenderSystem(SceneRenderer& renderer) : renderer_(renderer) {}
// Defined here, where RenderTarget is complete, as the unique_ptr to it needs for deletion.
RenderSystem::~RenderSystem() = default;

// The scene is looked up on each call when none was given; with drawing off or no scene, the
// target keeps its old contents.
void RenderSystem::Render() {
    if (!drawing_) return;
    const Scene* active = scene_ ? scene_ : Scene::Active();
    if (!active) return;
    const Scene& scene = *active;
    renderer_.AllowShadows(quality_.shadows);
    if (quality_.offscreen()) {
        if (target_) DrawThroughOffscreen(scene, target_->framebuffer(), target_->width(), target_->height());
        else DrawThroughOffscreen(scene, 0, width_, height_);
    } else if (target_) {
        target_->Bind();
        renderer_.RenderScene(scene, target_->width(), target_->height());
        if (overlay_) renderer_.RenderOverlay(scene, target_->width(), target_->height());
    } else {
        glBindFramebuffer(GL_FRAMEBUFFER, 0);
        renderer_.RenderScene(scene, width_, height_);
        if (overlay_) renderer_.RenderOverlay(scene, width_, height_);
    }
}

void RenderSystem::DrawThroughOffscreen(const Scene& scene, unsigned int framebuffer, int width, int height) {
    // At scale 0.5, 1280 × 720 draws at 640 × 360; the floor of one pixel keeps a tiny window from
    // rounding to a zero-sized target.
    const float scale = std::clamp(quality_.scale, 0.1f, 1.0f);
    const int w = std::max(1, static_cast<int>(std::lround(static_cast<float>(width) * scale)));
    const int h = std::max(1, static_cast<int>(std::lround(static_cast<float>(height) * scale)));
    // Samples are compared only as on or off: the target may clamp the count asked for, and an
    // exact comparison could then rebuild it every frame.
    if (!offscreen_ || offscreen_->width() != w || offscreen_->height() != h ||
        (quality_.samples > 0) != (offscreen_->samples() > 0))
        offscreen_ = std::make_unique<RenderTarget>(w, h, quality_.samples);
    offscreen_->Bind();
    renderer_.RenderScene(scene, w, h);
    offscreen_->PresentTo(framebuffer, width, height);
    // The interface is laid out for the window's size: drawn there, over the stretched scene, sharp.
    glBindFramebuffer(GL_FRAMEBUFFER, framebuffer);
    if (overlay_) renderer_.RenderOverlay(scene, width, height);
}

}  // namespace loom::gl
