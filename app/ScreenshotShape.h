// The screenshot shape: runs the game scene offscreen for a number of fixed 1/60 s frames (60 unless
// --frames says otherwise) and writes the last one as a PNG of --width × --height pixels. It needs no
// display: EGL's surfaceless platform (Mesa's software renderer where no GPU exists), or EGL on the
// X display when one is there (Xvfb). Returns 0 done, 2 bad data or input, 1 no GL or the file could
// not be written.
#pragma once

#include "app/ShapeOptions.h"

namespace loomline::app {

int RunScreenshot(const ShapeOptions& options);

}  // namespace loomline::app
