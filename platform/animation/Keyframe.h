// Keyframe: one key of an AnimationCurve: a time, the value there, and the slopes (value per unit of
// time) with which the curve arrives at the key (inTangent) and leaves it (outTangent). An infinite
// tangent makes the segment on that side a step: the curve holds the earlier key's value.
#pragma once

namespace loom {

struct Keyframe {
    float time = 0;
    float value = 0;
    float inTangent = 0;
    float outTangent = 0;

    constexpr Keyframe() = default;
    constexpr Keyframe(float time_, float value_, float inTangent_ = 0, float outTangent_ = 0)
        : time(time_), value(value_), inTangent(inTangent_), outTangent(outTangent_) {}
    friend constexpr bool operator==(const Keyframe&, const Keyframe&) = default;
};

}  // namespace loom
