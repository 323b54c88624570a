// InterfaceLayer: the game's interface (the overlay pass: screens, texts, icons) drawn on a transparent
// canvas of its own that lies over the 3D picture's canvas, at the device's full pixel density, while
// the picture's canvas may be drawn smaller and is stretched by the browser's compositor. It has its own
// WebGL context and so its own renderer (textures and meshes uploaded again there). It runs in the
// frame's render phase after the picture, and leaves the picture's context current, which everything
// else uploads to.
#pragma once

#include "platform/core/EngineSystem.h"

namespace loom::gl {
class SceneRenderer;
}

namespace loom::web {

class BrowserCanvas;

class InterfaceLayer final : public EngineSystem {
public:
    // `picture` is the canvas whose context is current outside this system's Render.
    InterfaceLayer(BrowserCanvas& canvas, gl::SceneRenderer& renderer, const BrowserCanvas& picture)
        : canvas_(canvas), renderer_(renderer), picture_(picture) {}

    void SetSurfaceSize(int width, int height) { width_ = width, height_ = height; }
    void SetDrawing(bool on) { drawing_ = on; }

    void Render() override;

private:
    BrowserCanvas& canvas_;
    gl::SceneRenderer& renderer_;
    const BrowserCanvas& picture_;
    int width_ = 1, height_ = 1;
    bool drawing_ = true;
};

}  // namespace loom::web
