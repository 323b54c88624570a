// BrowserCanvas: one of the page's <canvas> elements as a drawing surface. It holds a WebGL2 context the
// GLES 3 renderer draws with, keeps the drawing buffer at the canvas's on-page size times the device-pixel
// ratio (so a phone's screen is drawn at its real resolution, up to a cap in pixels) or a fraction of
// that, and reports WebGL context loss and restoration, which the browser shape answers by rebuilding
// the renderer. The game's 3D picture and its interface each have one: the interface, transparent, lies
// over the picture, and the browser's compositor stretches a picture drawn smaller onto the screen in
// the pass it makes anyway, where a stretch of our own would cost a full-screen pass.
#pragma once

#include <memory>
#include <string>

namespace loom::web {

class BrowserCanvas {
public:
    // What the drawing buffer holds besides colour: a see-through surface (the interface over the
    // picture, premultiplied) or an opaque one with a depth buffer (the 3D picture).
    enum class Kind { Opaque3D, Transparent };
    // Creates a WebGL2 context on the element `selector` ("#canvas") and makes it current. Null with
    // `error` set when the browser has no WebGL2.
    static std::unique_ptr<BrowserCanvas> Create(const char* selector, Kind kind, std::string& error);
    // Makes this canvas's context the one GL calls go to.
    void MakeCurrent() const;
    ~BrowserCanvas();
    BrowserCanvas(const BrowserCanvas&) = delete;
    BrowserCanvas& operator=(const BrowserCanvas&) = delete;

    // Resizes the drawing buffer to the canvas's CSS size × device-pixel ratio when either changed,
    // capped at about 2 million pixels, then times `scale` on each side (0.1 to 1); returns the
    // buffer's size in pixels.
    void FitToPage(int& width, int& height, double scale = 1.0);
    // Drawing-buffer pixels per CSS pixel at full size: the device's ratio, or less where the cap applies.
    double pixelRatio() const { return ratio_; }
    // The GPU's own name where the browser tells it ("SwiftShader", a phone's GPU), else WebGL's.
    std::string RendererName() const;

    bool contextLost() const { return lost_; }
    // True once after the browser gave the context back; every GL object is gone and must be remade.
    bool TakeRestored();

private:
    explicit BrowserCanvas(std::string selector) : selector_(std::move(selector)) {}
    static int OnLost(int type, const void* event, void* self);
    static int OnRestored(int type, const void* event, void* self);

    std::string selector_;
    int context_ = 0;
    int width_ = 0, height_ = 0;
    double ratio_ = 1.0;
    bool lost_ = false;
    bool restored_ = false;
};

}  // namespace loom::web
