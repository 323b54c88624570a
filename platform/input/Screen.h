// Screen: the size of the game's drawing surface in pixels, as the input backend last reported it (the
// window's framebuffer, the browser canvas, or a fixed size headless). Screen positions — touches, the
// mouse, Camera::WorldToScreenPoint — are pixels from the bottom-left corner, y up.
//
// Header-only, like Application: the renderer's camera reads the size without linking the input module.
#pragma once

namespace loom {

class Screen {
public:
    static int width() { return width_; }
    static int height() { return height_; }
    // Pixels per inch; 0 when unknown.
    static float dpi() { return dpi_; }

    // Fed by the input backend (through Input::BeginFrame) or by tests.
    static void SetSize(int width, int height) {
        width_ = width > 0 ? width : 1;
        height_ = height > 0 ? height : 1;
    }
    static void SetDpi(float dpi) { dpi_ = dpi; }

    // The portrait phone shape the game is laid out for; the desktop window opens at this size too.
    static constexpr int kDefaultWidth = 540;
    static constexpr int kDefaultHeight = 960;

private:
    static inline int width_ = kDefaultWidth;
    static inline int height_ = kDefaultHeight;
    static inline float dpi_ = 0;
};

}  // namespace loom
