// The screenshot shape: runs the game scene offscreen for a number of fixed 1/60 s frames (60 unless
// --frames says otherwise), with the same input as headless (--input, --bot, --record), and writes the
// last one as a PNG of --width × --height pixels; if the game quits first (or the bot finished its
// --levels), the scene as it stands then. It needs no display: EGL's surfaceless platform (Mesa's
// software renderer where no GPU exists), or EGL on the X display when one is there (Xvfb). Start and
// Finish return 0 done, 2 bad data or input (a picture path that is a folder or in a folder that is not
// there among them), 1 no GL or the file could not be written.
#pragma once

#include <memory>
#include <string>

#include "app/ProgramSession.h"
#include "app/Shape.h"
#include "app/ShapeOptions.h"

namespace loomline::app {

class ScreenshotShape final : public Shape {
public:
    explicit ScreenshotShape(const ShapeOptions& options);
    ~ScreenshotShape() override;

    int Start() override;
    bool Frame() override;
    int Finish() override;

private:
    struct Gl;  // the context, renderer and target, where this build has GL
    // Why the picture cannot be written where it is asked for ("" when it can).
    std::string CheckPath() const;

    ShapeOptions options_;
    std::unique_ptr<Gl> gl_;
    ProgramSession session_;  // after the GL objects: goes first, while they still exist
    int frame_ = 0, frames_ = 0;
};

}  // namespace loomline::app
