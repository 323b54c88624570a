// RenderSystem: the frame loop's drawing step. At the render point of every frame it draws the scene's
// cameras into its target — an offscreen RenderTarget, or the window's framebuffer at the size last
// given — unless drawing is switched off (a screenshot draws only its last frame). The visibility
// callbacks are the VisibilitySystem's, which runs with or without this one.
//
// Drawing the window's framebuffer, the picture may go through an offscreen target first: multisampled
// (smooth edges) and/or at a fraction of the window's size, then resolved and stretched onto the
// window; the interface is then drawn over it at the window's own size. Both cost: on a software renderer four samples double the rasterising, so the window shape
// chooses them by the renderer it runs on (see RenderQuality).
#pragma once

#include <memory>
#include <string_view>

#include "platform/core/EngineSystem.h"
#include "platform/render/gl/SceneRenderer.h"

namespace loom {
class Scene;
}

namespace loom::gl {

class RenderTarget;

// How the window's picture is made. samples: MSAA sample count (0 none); scale: the drawn picture's size
// as a fraction of the window's, in (0, 1] (1: full size); shadows: whether the scene's shadows are
// drawn where its settings ask for them (off: a device that cannot afford the depth pass).
struct RenderQuality {
    int samples = 0;
    float scale = 1.0f;
    bool shadows = true;
    // Whether the picture needs the offscreen pass at all.
    bool offscreen() const { return samples > 0 || scale < 1.0f; }
    // What suits the renderer named by GL: multisampling on a GPU, none on a software renderer.
    static RenderQuality ForRenderer(std::string_view rendererName);
    // Whether GL's renderer draws on the processor (Mesa's llvmpipe and softpipe, SwiftShader).
    static bool IsSoftware(std::string_view rendererName);
};

class RenderSystem final : public EngineSystem {
public:
    RenderSystem(Scene& scene, SceneRenderer& renderer);
    // Draws whichever scene is active at the time (Scene::Active()), so it follows a scene switch.
    explicit RenderSystem(SceneRenderer& renderer);
    ~RenderSystem() override;

    // Draw into `target` (null: the default framebuffer, width × height pixels).
    void SetTarget(RenderTarget* target) { target_ = target; }
    void SetSurfaceSize(int width, int height) { width_ = width, height_ = height; }
    // With a quality that needs it, the picture is drawn offscreen and then presented onto the target
    // (or the window's framebuffer); otherwise it is drawn straight there.
    void SetQuality(RenderQuality quality) { quality_ = quality; }
    const RenderQuality& quality() const { return quality_; }
    void SetDrawing(bool on) { drawing_ = on; }
    // Off: the interface (the overlay pass) is drawn elsewhere, on a surface of its own; only the cameras
    // are drawn here.
    void SetOverlay(bool on) { overlay_ = on; }
    bool drawing() const { return drawing_; }

    void Render() override;

    const RenderStats& stats() const { return renderer_.stats(); }

private:
    void DrawThroughOffscreen(const Scene& scene, unsigned int framebuffer, int width, int height);

    Scene* scene_ = nullptr;  // null: the active scene
    SceneRenderer& renderer_;
    RenderTarget* target_ = nullptr;
    int width_ = 1, height_ = 1;
    bool drawing_ = true;
    bool overlay_ = true;
    RenderQuality quality_;
    std::unique_ptr<RenderTarget> offscreen_;  // made again only when the window's size or the quality changes
};

}  // namespace loom::gl
