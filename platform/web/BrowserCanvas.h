// BrowserCanvas: the page's <canvas> as the game's screen. It holds the WebGL2 context the GLES 3
// renderer draws with, keeps the drawing buffer at the canvas's on-page size times the device-pixel
// ratio (so a phone's screen is drawn at its real resolution, up to a cap in pixels), and reports
// WebGL context loss and restoration, which the browser shape answers by rebuilding the renderer.
#pragma once

#include <memory>
#include <string>

namespace loom::web {

class BrowserCanvas {
public:
    // Creates a WebGL2 context on the element `selector` ("#canvas") and makes it current. Null with
    // `error` set when the browser has no WebGL2.
    static std::unique_ptr<BrowserCanvas> Create(const char* selector, std::string& error);
    ~BrowserCanvas();
    BrowserCanvas(const BrowserCanvas&) = delete;
    BrowserCanvas& operator=(const BrowserCanvas&) = delete;

    // Resizes the drawing buffer to the canvas's CSS size × device-pixel ratio when either changed,
    // capped at about 2 million pixels; returns the buffer's size in pixels.
    void FitToPage(int& width, int& height);
    // Drawing-buffer pixels per CSS pixel: the device's ratio, or less where the cap or the limit applies.
    double pixelRatio() const { return ratio_; }
    // At most `most` drawing-buffer pixels per CSS pixel from the next FitToPage on (kAnyRatio: the
    // device's own); a device too slow for its own density draws fewer.
    static constexpr double kAnyRatio = 8.0;
    void LimitPixelRatio(double most) { mostRatio_ = most; }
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
    double mostRatio_ = kAnyRatio;
    bool lost_ = false;
    bool restored_ = false;
};

}  // namespace loom::web
