// The desktop window shape: the game scene in a resizable portrait window (540 × 960 by default), 60
// frames a second. The mouse stands in for the finger (the desktop platform's input rules), keys and
// wheel for the tools — unless the bot (--bot) or a script (--input) plays, which then drive the game in
// fixed 1/60 s frames exactly as headless, to be watched. Losing the window's focus pauses a person's
// game (OnApplicationPause(true)) until it comes back; a script or the bot plays on. On a software
// renderer the picture's scale follows the frames' times (ResolutionScaler, as in the browser) unless
// --render-scale sets it; --stats shows the frame figures on screen and prints them at exit. Start and Finish return 0 done, 2 bad data, 1 no
// window or no GL.
#pragma once

#include <chrono>
#include <memory>

#include "app/ProgramSession.h"
#include "app/Shape.h"
#include "app/ShapeOptions.h"
#include "app/StatsOverlay.h"
#include "platform/core/FrameTimes.h"
#include "platform/render/ResolutionScaler.h"

namespace loomline::app {

class WindowShape final : public Shape {
public:
    explicit WindowShape(const ShapeOptions& options);
    ~WindowShape() override;

    int Start() override;
    bool Frame() override;
    int Finish() override;

private:
    using Clock = std::chrono::steady_clock;
    struct Gl;  // the window, renderer and input source, where this build has GL

    void Pace(Clock::time_point frameStart);
    // After a frame's work (its swap included): the figures, the overlay and the automatic scale.
    void Measure(double frameMs);
    void PrintStats() const;

    ShapeOptions options_;
    std::unique_ptr<Gl> gl_;
    ProgramSession session_;  // after the window: goes first, while it still exists
    Clock::time_point last_;
    double dt_ = 0;
    long long frame_ = 0;
    loom::FrameTimes times_;
    // The 3D picture's scale on a software renderer, where the pixels are the frame's cost: it follows
    // the frame's work (the swap included, the pacing's sleep not), which must leave the pacing some room.
    loom::ResolutionScaler scaler_{{.lowest = 0.5f, .highest = 1.0f, .samples = 0, .budget = 0.9 / 60.0}};
    bool governing_ = false;  // the automatic scale is on (a software renderer, no scale asked for)
    StatsOverlay overlay_;
};

}  // namespace loomline::app
