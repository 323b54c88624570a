// AnimationCurve: a float → float curve authored as keys with tangents, evaluated the way keyed curves
// usually are: between two neighbouring keys a cubic Hermite segment that leaves the first key along
// its outTangent and arrives at the second along its inTangent (both slopes in value per unit of time);
// before the first key and after the last the curve holds the end keys' values (clamped). An empty
// curve evaluates to 0, a single key to its value. Keys are kept sorted by time; evaluating allocates
// nothing.
//
// In data files a curve is its list of keys, in increasing time, each [time, value] (flat tangents),
// [time, value, inTangent, outTangent] or {"time", "value", "inTangent", "outTangent"} (tangents
// optional); {"keys": [...]} is read the same way.
#pragma once

#include <initializer_list>
#include <vector>

#include "platform/animation/Keyframe.h"
#include "platform/data/FieldCodec.h"

namespace loom {

class AnimationCurve {
public:
    AnimationCurve() = default;
    AnimationCurve(std::initializer_list<Keyframe> keys);
    explicit AnimationCurve(std::vector<Keyframe> keys);

    // A straight line from (t0, v0) to (t1, v1): both tangents are the line's slope.
    static AnimationCurve Linear(float t0, float v0, float t1, float v1);
    // Flat tangents at both ends: an S-shaped ease from (t0, v0) to (t1, v1).
    static AnimationCurve EaseInOut(float t0, float v0, float t1, float v1);
    static AnimationCurve Constant(float t0, float t1, float value);

    float Evaluate(float time) const;

    const std::vector<Keyframe>& keys() const { return keys_; }
    int length() const { return static_cast<int>(keys_.size()); }
    // Inserts a key in time order and returns its index; a key already at that exact time is replaced.
    int AddKey(const Keyframe& key);
    void RemoveKey(int index);
    void Clear() { keys_.clear(); }

    friend bool operator==(const AnimationCurve&, const AnimationCurve&) = default;

private:
    std::vector<Keyframe> keys_;
};

// Written back as its keys: [time, value] when both tangents are flat, else all four.
template <>
struct FieldCodec<AnimationCurve> {
    static void Load(const JsonValue& value, AnimationCurve& out, LoadContext& ctx);
    static void Save(const AnimationCurve& in, JsonValue& out, SaveContext& ctx);
};

}  // namespace loom
