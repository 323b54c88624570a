// SceneRenderer: draws a scene with GLES 3. For every enabled camera, lowest depth first: its clear, the
// sky, then the scene pass — opaque items front to back, transparent ones back to front (blended, no
// depth writes). After the last camera, the overlay pass over the whole picture (screens' images and
// texts). What each renderer draws is up to its kind (RendererKinds): this class only collects, sorts
// and runs the kinds' functions, so a new kind of renderer needs no change here.
//
// The toon look takes its two tones from the material: the sun (RenderSettings::sunDirection) gives only
// the direction that separates "_HColor" from "_SColor". Property defaults and "_Cull": DrawContext.
//
// With RenderSettings::shadows on, each camera's scene pass starts with the sun's depth pass (ShadowMap:
// the opaque meshes the light's box holds), and lit draws receive it. With a focus set
// (RenderSettings::setFocus), an opaque renderer whose bounds cross the line from the camera to the
// focus is drawn in its screen-door variant, so nothing hides the focus; the focus's own renderers never
// are.
//
// A steady frame allocates nothing: draw lists and scratch buffers keep their storage.
#pragma once

#include <cstddef>

#include <string>

#include <vector>

#include "platform/math/Bounds.h"
#include "platform/math/Vector3.h"
#include "platform/render/gl/DrawContext.h"
#include "platform/render/gl/ShadowMap.h"

namespace loom {
class Camera;
class Renderer;
class Scene;
}  // namespace loom

namespace loom::gl {

class SceneRenderer {
public:
    // Needs a current GL context; Init compiles the shaders.
    SceneRenderer();
    ~SceneRenderer();
    SceneRenderer(const SceneRenderer&) = delete;
    SceneRenderer& operator=(const SceneRenderer&) = delete;

    bool Init(std::string& error);

    // Draws every enabled camera of `scene`, lowest depth first, then the overlay, into the bound
    // framebuffer of width × height pixels. Without a camera it clears to the fog colour.
    void RenderCameras(const Scene& scene, int width, int height);
    // The two halves of RenderCameras, for a picture whose scene is drawn smaller and stretched while its
    // interface is drawn at the window's own size: the cameras (a new frame's counts), then the overlay.
    void RenderScene(const Scene& scene, int width, int height);
    void RenderOverlay(const Scene& scene, int width, int height);
    // The overlay as a frame of its own (its counts), for a renderer that draws only the interface, on a
    // surface of its own over the picture another renderer draws.
    void RenderInterface(const Scene& scene, int width, int height);
    // Draws what one camera sees (its clear, sky and scene pass; no overlay).
    void Render(const Scene& scene, const Camera& camera, int width, int height);

    // Counts of the last RenderCameras or Render.
    // Uploads the meshes and main textures of up to `budget` renderers of `scene` (the asset database's
    // templates while a scene loads), continuing from `cursor`; returns the fraction walked, 1 when done.
    float Prewarm(const Scene& scene, std::size_t& cursor, int budget);

    const RenderStats& stats() const { return context_.stats_; }
    // Off: no shadow pass, whatever RenderSettings::shadows says (a device that cannot afford it).
    void AllowShadows(bool on) { shadowsAllowed_ = on; }
    ShaderLibrary& shaders() { return context_.shaders(); }

private:
    void RenderCamera(const Scene& scene, const Camera& camera, int width, int height);
    void RenderShadowMap(const Scene& scene, const Camera& camera);
    // Whether `r` stands between the eye and the focus (set per pass in focusFrom_/focusTo_).
    bool Hides(const Renderer& r) const;
    // Whether a shadow drawn into this frame's map can fall on `bounds`, and whether they hold the ground
    // under the focus's feet: each keeps its part of the shader to the draws that show it.
    bool Receives(const Bounds& bounds) const;
    bool UnderFocus(const Renderer& r, const Bounds& bounds) const;
    static bool Drawable(const Renderer& r, const Scene& scene);
    void Collect(const Scene& scene, const Camera& camera);
    void CollectOne(const Renderer& r, const RendererKind& kind, float distance);
    void Sort();
    void DrawSky(const Camera& camera);
    void DrawItems(const std::vector<DrawItem>& items);

    DrawContext context_;
    ShadowMap shadowMap_;
    GLuint skyVao_ = 0;
    bool shadowsAllowed_ = true;
    bool fadeFocus_ = false;     // this pass fades what hides the focus
    Vector3 focusFrom_, focusTo_;  // the line of sight it keeps clear
    // The shadow map's casters of this frame, as boxes in the light's clip space.
    struct LightBox {
        Vector3 lo, hi;
    };
    LightBox ToLight(const Bounds& bounds) const;
    std::vector<LightBox> casters_;
};

}  // namespace loom::gl
