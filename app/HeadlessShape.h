// The headless shape: the real game scene with no window, GL or audio, at fixed 1/60 s frames, so the
// same store and the same input give the same log. It plays --frames frames (without them one minute of
// game time, or with the bot and --levels until that many runs are over), or until the game quits.
#pragma once

#include "app/ProgramSession.h"
#include "app/Shape.h"
#include "app/ShapeOptions.h"

namespace loomline::app {

class HeadlessShape final : public Shape {
public:
    explicit HeadlessShape(const ShapeOptions& options) : options_(options) {}

    int Start() override;
    bool Frame() override;
    int Finish() override;

private:
    ShapeOptions options_;
    ProgramSession session_;
    long long frame_ = 0, frames_ = 0;  // frames_ -1: no bound
};

}  // namespace loomline::app
