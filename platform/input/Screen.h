// Screen: the size of the game's drawing surface in pixels, as the input backend last reported it (the
// window's framebuffer, the browser canvas, or a fixed size headless). Screen positions — touches, the
// mouse, Camera::WorldToScreenPoint — are pixels from the bottom-left corner, y up.
//
// Header-only, like Application: the renderer's camera reads the size without linking the input module.
#pragma once

#include "platform/core/EngineContext.h"

namespace loom {

class Screen {
public:
    static int width() { return s_->width; }
    static int height() { return s_->height; }
    // Pixels per inch; 0 when unknown.
    static float dpi() { return s_->dpi; }

    // Fed by the input backend (through Input::BeginFrame) or by tests.
    static void SetSize(int width, int height) {
        s_->width = width > 0 ? width : 1;
        s_->height = height > 0 ? height : 1;
    }
    static void SetDpi(float dpi) { s_->dpi = dpi; }

    // The portrait phone shape the game is laid out for; the desktop window opens at this size too.
    static constexpr int kDefaultWidth = 540;
    static constexpr int kDefaultHeight = 960;

private:
    struct State {
        int width = kDefaultWidth;
        int height = kDefaultHeight;
        float dpi = 0;
    };
    static inline PerContext<State> s_;  // each engine context has its own screen
};

}  // namespace loom
