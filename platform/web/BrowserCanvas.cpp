// The canvas's WebGL2 context, its size at the device-pixel ratio, and context loss.
#include "platform/web/BrowserCanvas.h"

#include <emscripten.h>
#include <emscripten/html5.h>

#include <algorithm>
#include <cmath>

namespace loom::web {

namespace {
// A drawing buffer larger than this on either side is clamped: some phones report huge ratios, and the
// buffer's memory grows with the square.
constexpr int kLargestSide = 4096;
// Nor more pixels than this in all (a phone at ratio 3 has about 3 million): past it the picture looks
// no sharper at arm's length, and every pixel costs fill, memory and the compositor's copy.
constexpr double kMostPixels = 2.0e6;
// Nor a ratio beyond this, whatever the browser says.
constexpr double kLargestRatio = 8.0;
}  // namespace

std::unique_ptr<BrowserCanvas> BrowserCanvas::Create(const char* selector, Kind kind, std::string& error) {
    std::unique_ptr<BrowserCanvas> canvas(new BrowserCanvas(selector));
    EmscriptenWebGLContextAttributes attrs;
    emscripten_webgl_init_context_attributes(&attrs);
    attrs.majorVersion = 2;
    attrs.minorVersion = 0;
    attrs.alpha = kind == Kind::Transparent ? EM_TRUE : EM_FALSE;
    attrs.depth = kind == Kind::Opaque3D ? EM_TRUE : EM_FALSE;
    attrs.stencil = EM_FALSE;
    // Multisampling is the renderer's to choose per frame (RenderQuality), in its own offscreen
    // target; a multisampled canvas would pay for it on every frame, affordable or not.
    attrs.antialias = EM_FALSE;
    attrs.premultipliedAlpha = EM_TRUE;
    // Kept so that a screenshot of the page (and the browser tests) see the last frame.
    attrs.preserveDrawingBuffer = EM_TRUE;
    attrs.powerPreference = EM_WEBGL_POWER_PREFERENCE_HIGH_PERFORMANCE;
    const EMSCRIPTEN_WEBGL_CONTEXT_HANDLE ctx = emscripten_webgl_create_context(selector, &attrs);
    if (ctx <= 0) {
        error = "this browser has no WebGL2";
        return nullptr;
    }
    canvas->context_ = static_cast<int>(ctx);
    emscripten_webgl_make_context_current(ctx);
    emscripten_set_webglcontextlost_callback(selector, canvas.get(), EM_FALSE,
        &BrowserCanvas::OnLost);
    emscripten_set_webglcontextrestored_callback(selector, canvas.get(), EM_FALSE,
        &BrowserCanvas::OnRestored);
    return canvas;
}

BrowserCanvas::~BrowserCanvas() {
    emscripten_set_webglcontextlost_callback(selector_.c_str(), nullptr, EM_FALSE, nullptr);
    emscripten_set_webglcontextrestored_callback(selector_.c_str(), nullptr, EM_FALSE, nullptr);
    if (context_ > 0) emscripten_webgl_destroy_context(context_);
}

void BrowserCanvas::MakeCurrent() const {
    if (emscripten_webgl_get_current_context() != context_) emscripten_webgl_make_context_current(context_);
}

void BrowserCanvas::FitToPage(int& width, int& height, double scale) {
    double cssWidth = 0, cssHeight = 0;
    emscripten_get_element_css_size(selector_.c_str(), &cssWidth, &cssHeight);
    double ratio = std::clamp(emscripten_get_device_pixel_ratio(), 0.5, kLargestRatio);
    const double pixels = cssWidth * cssHeight * ratio * ratio;
    if (pixels > kMostPixels) ratio *= std::sqrt(kMostPixels / pixels);
    ratio_ = ratio;
    scale = std::clamp(scale, 0.1, 1.0);
    const int w = std::clamp(static_cast<int>(std::lround(cssWidth * ratio * scale)), 1, kLargestSide);
    const int h = std::clamp(static_cast<int>(std::lround(cssHeight * ratio * scale)), 1, kLargestSide);
    if (w != width_ || h != height_) {
        emscripten_set_canvas_element_size(selector_.c_str(), w, h);
        width_ = w;
        height_ = h;
    }
    width = width_;
    height = height_;
}

std::string BrowserCanvas::RendererName() const {
    char name[256] = {};
    EM_ASM({
        var gl = GLctx;
        var text = "";
        if (gl) {
            var info = gl.getExtension("WEBGL_debug_renderer_info");
            text = String(gl.getParameter(info ? info.UNMASKED_RENDERER_WEBGL : gl.RENDERER) || "");
        }
        stringToUTF8(text, $0, $1);
    }, name, static_cast<int>(sizeof name));
    return name;
}

bool BrowserCanvas::TakeRestored() {
    const bool r = restored_;
    restored_ = false;
    return r;
}

// Returning true asks the browser (preventDefault) to restore the context later.
int BrowserCanvas::OnLost(int, const void*, void* self) {
    static_cast<BrowserCanvas*>(self)->lost_ = true;
    return EM_TRUE;
}

int BrowserCanvas::OnRestored(int, const void*, void* self) {
    auto* c = static_cast<BrowserCanvas*>(self);
    c->lost_ = false;
    c->restored_ = true;
    emscripten_webgl_make_context_current(c->context_);
    return EM_TRUE;
}

}  // namespace loom::web
