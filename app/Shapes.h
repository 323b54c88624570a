// The program's shapes. Each is a Shape (Start, Frame, Finish) whose status is the process exit
// status: 0 done, 2 bad input (a bad data file or command-line value, reported in one line), 1 anything
// else that failed. The level validator is no game run and has no frames.
#pragma once

#include "app/BrowserShape.h"
#include "app/HeadlessShape.h"
#include "app/ScreenshotShape.h"
#include "app/ShapeOptions.h"
#include "app/WindowShape.h"

namespace loomline::app {

int RunCheckLevels(const ShapeOptions& options);

}  // namespace loomline::app
