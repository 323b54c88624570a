// The desktop window shape: the game scene in a resizable portrait window (540 × 960 by default), the
// mouse standing in for the finger (the editor platform's input rules), keys and wheel for the tools,
// 60 frames a second. Losing the window's focus pauses the game (OnApplicationPause(true)) until it
// comes back. Returns the process status: 0 done, 2 bad data, 1 no window or no GL.
#pragma once

#include "app/ShapeOptions.h"

namespace loomline::app {

int RunWindow(const ShapeOptions& options);

}  // namespace loomline::app
