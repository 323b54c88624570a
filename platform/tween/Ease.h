// Easing curves of the tweening layer: how a tween's progress (0..1 of its duration) maps to the share
// of the way from its start value to its end value. Only the curves the game uses are offered.
#pragma once

namespace loom {

enum class Ease {
    Linear,     // constant speed
    InCubic,    // t³: starts slowly, ends fast (the door signs' pop and shrink)
    OutCubic,   // 1 − (1 − t)³: starts fast, settles gently
};

// Share of the way at progress t in [0, 1].
float EaseValue(Ease ease, float t);

}  // namespace loom
