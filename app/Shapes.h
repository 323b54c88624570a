// The program's shapes. Each returns the process exit status: 0 done, 2 bad input (a bad data file or
// command-line value, reported in one line), 1 anything else that failed.
#pragma once

#include "app/ScreenshotShape.h"
#include "app/ShapeOptions.h"
#include "app/WindowShape.h"

namespace loomline::app {

int RunHeadless(const ShapeOptions& options);
int RunCheckLevels(const ShapeOptions& options);

}  // namespace loomline::app
