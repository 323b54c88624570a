// FramePhaseProbe: told by the frame loop as each of its phases ends, so a benchmark can say where a
// frame's time went (a level start's destroys, its physics, its commit) on that one frame rather than
// averaged over many. The engine runs without one; with none installed a phase's end costs one test.
#pragma once

#include <cstddef>

namespace loom {

enum class FramePhase : unsigned char {
    Input,         // input poll and the UI's pick of the touches
    Starts,        // pending Starts
    FixedUpdate,   // every fixed step's FixedUpdate
    Physics,       // every fixed step's physics step and trigger callbacks
    Update,
    Sequences,     // sequences waiting on a frame, seconds or a condition
    Animate,       // animators, particles and tweens
    LateUpdate,
    Render,        // drawing and visibility callbacks
    EndSequences,  // sequences waiting for the end of the frame
    Destroys,      // pending destroys
    Commit,        // the systems' end of frame: the store's commit
};
inline constexpr std::size_t kFramePhaseCount = 12;

class FramePhaseProbe {
public:
    virtual ~FramePhaseProbe() = default;
    // A frame begins; the phases that follow are timed from here.
    virtual void FrameBegan() = 0;
    // `phase` has just ended (FixedUpdate and Physics once per fixed step).
    virtual void PhaseEnded(FramePhase phase) = 0;
};

}  // namespace loom
