// AnimationCurve: cubic Hermite segments between keys, clamped outside them.
#include "platform/animation/AnimationCurve.h"

#include <algorithm>
#include <cmath>

#include "platform/data/Json.h"

namespace loom {
namespace {

// Builds, edits, evaluates and stores curves made of timed keys. Everything rests on the keys
// being sorted by time: the constructor sorts them, AddKey inserts at the right place, and loading
// rejects a list that is out of order. Evaluate relies on that order for its binary search and
// hands the two surrounding keys to Segment, which does the interpolation.
bool ByTime(const Keyframe& a, const Keyframe& b) { return a.time < b.time; }

float Segment(const Keyframe& a, const Keyframe& b, float time) {
    const float span = b.time - a.time;
    // Keys at the same time have no span to divide by, so the first key's value is returned.
    if (!(span > 0)) return a.value;
    // An infinite tangent would turn the sum below into infinity or NaN. The first value is held
    // until the second key's time is reached.
    if (std::isinf(a.outTangent) || std::isinf(b.inTangent)) return a.value;  // a step
    const float s = (time - a.time) / span;
    const float s2 = s * s, s3 = s2 * s;
    const float h00 = 2 * s3 - 3 * s2 + 1;
    const float h10 = s3 - 2 * s2 + s;
    const float h01 = -2 * s3 + 3 * s2;
    const float h11 = s3 - s2;
    // Tangents are slopes per unit of time while s runs from 0 to 1, hence the factor span. From
    // value 0 to 10 with flat tangents, s = 0.25 gives h01 = 0.15625 and a result of 1.5625; s =
    // 0.5 gives 5.
    return h00 * a.value + h10 * span * a.outTangent + h01 * b.value + h11 * span * b.inTangent;
}

}  // namespace

AnimationCurve::AnimationCurve(std::initializer_list<Keyframe> keys) : AnimationCurve(std::vector<Keyframe>(keys)) {}

AnimationCurve::AnimationCurve(std::vector<Keyframe> keys) : keys_(std::move(keys)) {
    // The stable sort keeps keys with equal times in the order given, so two keys at one time form
    // a jump from the earlier to the later.
    std::stable_sort(keys_.begin(), keys_.end(), ByTime);
}

AnimationCurve AnimationCurve::Linear(float t0, float v0, float t1, float v1) {
    // Equal times give slope 0 instead of a division by zero. The outer tangents can be 0 because
    // the curve is clamped beyond its ends.
    const float slope = t1 != t0 ? (v1 - v0) / (t1 - t0) : 0.0f;
    return AnimationCurve{{t0, v0, 0, slope}, {t1, v1, slope, 0}};
}

AnimationCurve AnimationCurve::EaseInOut(float t0, float v0, float t1, float v1) {
    return AnimationCurve{{t0, v0, 0, 0}, {t1, v1, 0, 0}};
}

AnimationCurve AnimationCurve::Constant(float t0, float t1, float value) {
    return AnimationCurve{{t0, value, 0, 0}, {t1, value, 0, 0}};
}

float AnimationCurve::Evaluate(float time) const {
    if (keys_.empty()) return 0;
    // These two returns also guard the search: for a time strictly between the ends, the key found
    // has a predecessor and is not the end iterator.
    if (time <= keys_.front().time) return keys_.front().value;
    if (time >= keys_.back().time) return keys_.back().value;
    // The first key after `time`; its predecessor starts the segment.
    const auto next = std::upper_bound(keys_.begin(), keys_.end(), time,
                                       [](float t, const Keyframe& k) { return t < k.time; });
    return Segment(*(next - 1), *next, time);
}

int AnimationCurve::AddKey(const Keyframe& key) {
    // Finds the first key not earlier than the new one, so only an exactly equal time replaces;
    // 0.5 and 0.5001 become two keys. The returned index holds until keys before it are added or
    // removed.
    auto at = std::lower_bound(keys_.begin(), keys_.end(), key, ByTime);
    if (at != keys_.end() && at->time == key.time) {
        *at = key;
    } else {
        at = keys_.insert(at, key);
    }
    return static_cast<int>(at - keys_.begin());
}

namespace {

constexpr std::string_view kKeyShape =
    "a key [time, value], [time, value, inTangent, outTangent] or {\"time\", \"value\", \"inTangent\", \"outTangent\"}";

Keyframe LoadKey(const Json& value, LoadContext& ctx) {
    Keyframe k;
    if (value.is_array()) {
        if (value.size() != 2 && value.size() != 4) ctx.Expected(kKeyShape, value);
        // The order of these pointers is the file's array order; a two-entry key leaves both
        // tangents at their defaults.
        float* parts[] = {&k.time, &k.value, &k.inTangent, &k.outTangent};
        for (std::size_t i = 0; i < value.size(); ++i) {
            auto at = ctx.At(i);
            FieldCodec<float>::Load(AsValue(value[i]), *parts[i], ctx);
        }
        return k;
    }
    if (!value.is_object()) ctx.Expected(kKeyShape, value);
    ctx.CheckKeys(value, {"time", "value", "inTangent", "outTangent"}, "an animation curve key");
    if (!value.contains("time") || !value.contains("value")) ctx.Expected(kKeyShape, value);
    const std::pair<const char*, float*> fields[] = {
        {"time", &k.time}, {"value", &k.value}, {"inTangent", &k.inTangent}, {"outTangent", &k.outTangent}};
    for (const auto& [name, slot] : fields) {
        if (!value.contains(name)) continue;
        auto at = ctx.At(name);
        FieldCodec<float>::Load(AsValue(value[name]), *slot, ctx);
    }
    return k;
}

}  // namespace

void FieldCodec<AnimationCurve>::Load(const JsonValue& opaque, AnimationCurve& out, LoadContext& ctx) {
    const Json& value = AsJson(opaque);
    if (value.is_object()) {
        ctx.CheckKeys(value, {"keys"}, "an animation curve");
        if (!value.contains("keys")) ctx.Expected("an animation curve {\"keys\": [...]}", value);
        auto at = ctx.At("keys");
        // Unwraps the object form by loading its "keys" value through this same function.
        Load(AsValue(value["keys"]), out, ctx);
        return;
    }
    if (!value.is_array()) ctx.Expected("an animation curve: an array of keys", value);
    std::vector<Keyframe> keys;
    keys.reserve(value.size());
    for (std::size_t i = 0; i < value.size(); ++i) {
        auto at = ctx.At(i);
        keys.push_back(LoadKey(value[i], ctx));
        // Stricter than the constructor: equal times are refused as well, and the negated test
        // also catches NaN.
        if (i > 0 && !(keys[i].time > keys[i - 1].time)) ctx.Fail("keys must be in increasing time order");
    }
    out = AnimationCurve(std::move(keys));
}

void FieldCodec<AnimationCurve>::Save(const AnimationCurve& in, JsonValue& out, SaveContext& ctx) {
    const auto& keys = in.keys();
    detail::MakeArray(out, keys.size());
    for (std::size_t i = 0; i < keys.size(); ++i) {
        auto at = ctx.At(i);
        const Keyframe& k = keys[i];
        // Both tangents must be zero to be dropped, since LoadKey takes two or four entries but
        // not three: a key with tangents 0 and 3 is written with all four.
        const bool flat = k.inTangent == 0 && k.outTangent == 0;
        std::vector<float> parts = {k.time, k.value};
        if (!flat) parts.insert(parts.end(), {k.inTangent, k.outTangent});
        FieldCodec<std::vector<float>>::Save(parts, detail::Element(out, i), ctx);
    }
}

void AnimationCurve::RemoveKey(int index) {
    // An index out of range is ignored; removing a key moves later indices down by one.
    if (index >= 0 && index < length()) keys_.erase(keys_.begin() + index);
}

}  // namespace loom
