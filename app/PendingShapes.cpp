// Shapes whose backends are still being built answer with a clear message instead of pretending.
#include <cstdio>

#include "app/Shapes.h"

namespace loomline::app {

int RunWindowShape(const ShapeOptions& options) {
    std::fprintf(stderr, "loomline: this build has no window yet; running headless\n");
    return RunHeadless(options);
}

int RunScreenshotShape(const ShapeOptions&) {
    std::fprintf(stderr, "loomline: --screenshot: this build has no renderer yet\n");
    return 1;
}

}  // namespace loomline::app
