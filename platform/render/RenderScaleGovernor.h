// RenderScaleGovernor: the window's automatic render scale on a software renderer, where the pixels are
// the frame's cost. It watches the 95th percentile of the last second of frames: over kHighMs (a tenth
// under the 60 Hz budget) it steps the scale down, under kLowMs for two seconds in a row it steps back
// up, between kScales; a scale it had to leave twice is not tried again, so the picture does not swing
// between two sizes. After a change it waits for a second of frames drawn at the new scale. A smaller
// scale costs a stretch of the picture onto the window, so a step that does not help is followed by the
// next one down.
#pragma once

#include <array>

#include "platform/core/FrameTimes.h"

namespace loom {

class RenderScaleGovernor {
public:
    static constexpr std::array<float, 3> kScales = {1.0f, 0.75f, 0.5f};
    static constexpr double kHighMs = 15.0;
    static constexpr double kLowMs = 10.0;
    static constexpr int kJudgeFrames = 60;

    float scale() const { return kScales[static_cast<std::size_t>(step_)]; }
    // A frame's time; true when the scale changed with it.
    bool Add(double frameMs);

private:
    FrameTimes times_;
    int step_ = 0;
    int lowSeconds_ = 0;
    std::array<int, kScales.size()> left_{};  // how often each scale was too slow
};

}  // namespace loom
