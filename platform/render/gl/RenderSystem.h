// RenderSystem: the frame loop's drawing step. At the render point of every frame it draws the scene's
// cameras into its target — an offscreen RenderTarget, or the window's framebuffer at the size last
// given — unless drawing is switched off (a screenshot draws only its last frame). The visibility
// callbacks are the VisibilitySystem's, which runs with or without this one.
#pragma once

#include "platform/core/EngineSystem.h"
#include "platform/render/gl/SceneRenderer.h"

namespace loom {
class Scene;
}

namespace loom::gl {

class RenderTarget;

class RenderSystem final : public EngineSystem {
public:
    RenderSystem(Scene& scene, SceneRenderer& renderer) : scene_(&scene), renderer_(renderer) {}
    // Draws whichever scene is active at the time (Scene::Active()), so it follows a scene switch.
    explicit RenderSystem(SceneRenderer& renderer) : renderer_(renderer) {}

    // Draw into `target` (null: the default framebuffer, width × height pixels).
    void SetTarget(RenderTarget* target) { target_ = target; }
    void SetSurfaceSize(int width, int height) { width_ = width, height_ = height; }
    void SetDrawing(bool on) { drawing_ = on; }
    bool drawing() const { return drawing_; }

    void Render() override;

    const RenderStats& stats() const { return renderer_.stats(); }

private:
    Scene* scene_ = nullptr;  // null: the active scene
    SceneRenderer& renderer_;
    RenderTarget* target_ = nullptr;
    int width_ = 1, height_ = 1;
    bool drawing_ = true;
};

}  // namespace loom::gl
