// AnimationClip: sampling, smooth tangents and the "clips/*.json" asset kind.
#include "platform/animation/AnimationClip.h"

#include <cmath>
#include <filesystem>
#include <optional>

#include <fmt/format.h>

#include "platform/data/AssetDatabase.h"
#include "platform/data/FieldCodec.h"
#include "platform/data/Json.h"
#include "platform/data/LoadContext.h"

namespace loom {

// Turns running time into clip time, samples joint tracks at it, and loads clips from JSON. A
// caller passes its time through LocalTime first and hands the result to the two Sample methods,
// which start from the rest pose and overwrite only the keyed axes. Loading goes from LoadClip
// through the joint and float readers to the curve codec, and ends with AutoTangents unless the
// file keeps its own tangents. Smoothing depends on the clip's length and loop flag, so both must
// be set before it runs.
float AnimationClip::LocalTime(float time) const {
    // Without this, a zero length would make fmod return NaN, and a negative one would give clamp
    // a reversed range.
    if (length <= 0) return 0;
    if (!loop) return std::clamp(time, 0.0f, length);
    const float t = std::fmod(time, length);
    // fmod keeps the sign of its first argument. With length 2, time 5 gives 1, while time -0.5
    // gives -0.5 and is shifted to 1.5.
    return t < 0 ? t + length : t;
}

// The blend with the rest pose is done on Euler angles, before the conversion: a track that keys
// only y keeps the joint's rest x and z.
Quaternion AnimationClip::SampleRotation(const JointTrack& track, float t, Vector3 restEuler) const {
    Vector3 e = restEuler;
    float* axes[3] = {&e.x, &e.y, &e.z};
    for (int a = 0; a < 3; ++a)
        if (track.rotation[a].length() > 0) *axes[a] = track.rotation[a].Evaluate(t);
    return Quaternion::Euler(e);
}

Vector3 AnimationClip::SamplePosition(const JointTrack& track, float t, Vector3 restPosition) const {
    Vector3 p = restPosition;
    float* axes[3] = {&p.x, &p.y, &p.z};
    for (int a = 0; a < 3; ++a)
        if (track.position[a].length() > 0) *axes[a] = track.position[a].Evaluate(t);
    return p;
}

namespace {

// Catmull-Rom slopes; a looping clip's first and last keys see each other across the seam.
void Smooth(AnimationCurve& curve, float length, bool loop) {
    // Works on a copy, since the curve hands out its keys as const. Slopes use only times and
    // values, so writing tangents along the way cannot disturb later keys.
    std::vector<Keyframe> keys = curve.keys();
    const std::size_t n = keys.size();
    // A single key has no neighbour to slope towards and keeps the tangents it has.
    if (n < 2) return;
    // A closed cycle repeats its first key at the end; otherwise the last key runs on into the first.
    const bool closed = keys[n - 1].time >= length - 1e-4f && keys[0].time <= 1e-4f && n > 2;
    for (std::size_t i = 0; i < n; ++i) {
        Keyframe prev = i > 0 ? keys[i - 1] : keys[i];
        Keyframe next = i + 1 < n ? keys[i + 1] : keys[i];
        // In a closed cycle the last key is the first one again, so the neighbour across the seam
        // is one key further in. With length 1 and keys (0, 0), (0.25, 1), (0.5, 0), (0.75, -1),
        // (1, 0), the first key sees (-0.25, -1) and (0.25, 1): slope 2 / 0.5 = 4. The last key
        // gets the same 4.
        if (loop && closed && i == 0) prev = {keys[n - 2].time - length, keys[n - 2].value};
        // In an open cycle the last key itself comes before the first. With length 1 and keys (0,
        // 0), (0.25, 1), (0.5, 4), the first key sees (-0.5, 4) and (0.25, 1): slope -3 / 0.75 =
        // -4.
        if (loop && !closed && i == 0) prev = {keys[n - 1].time - length, keys[n - 1].value};
        if (loop && closed && i + 1 == n) next = {keys[1].time + length, keys[1].value};
        if (loop && !closed && i + 1 == n) next = {keys[0].time + length, keys[0].value};
        const float dt = next.time - prev.time;
        // Guards the division when the neighbours share one time.
        const float slope = dt > 0 ? (next.value - prev.value) / dt : 0;
        // The ends of a one-shot clip settle: flat, so a pose is held without a kink.
        const bool end = !loop && (i == 0 || i + 1 == n);
        keys[i].inTangent = keys[i].outTangent = end ? 0 : slope;
    }
    curve = AnimationCurve(std::move(keys));
}

void LoadAxes(const Json& j, std::array<AnimationCurve, 3>& out, LoadContext& ctx, const char* what) {
    if (!j.is_object()) ctx.Expected(std::string("an object of axes {\"x\", \"y\", \"z\"} for the ") + what, j);
    ctx.CheckKeys(j, {"x", "y", "z"}, what);
    const char* names[3] = {"x", "y", "z"};
    for (int a = 0; a < 3; ++a) {
        auto it = j.find(names[a]);
        // An axis left out keeps its empty curve, which sampling reads as the rest value.
        if (it == j.end()) continue;
        auto at = ctx.At(names[a]);
        FieldCodec<AnimationCurve>::Load(AsValue(*it), out[static_cast<std::size_t>(a)], ctx);
    }
}

void LoadJoints(const Json& j, AnimationClip& clip, LoadContext& ctx) {
    if (!j.is_object()) ctx.Expected("an object of joint paths to tracks", j);
    for (auto e = j.begin(); e != j.end(); ++e) {
        auto at = ctx.At(e.key());
        if (e.key().empty()) ctx.Fail("a joint path must not be empty");
        if (!e.value().is_object()) ctx.Expected("a joint track {\"rotation\": {...}, \"position\": {...}}", e.value());
        ctx.CheckKeys(e.value(), {"rotation", "position"}, "a joint track");
        AnimationClip::JointTrack track;
        // The path is stored as written; whether such a joint exists is settled only when an
        // Animator binds the clip.
        track.path = e.key();
        if (auto r = e.value().find("rotation"); r != e.value().end()) {
            auto at2 = ctx.At("rotation");
            LoadAxes(*r, track.rotation, ctx, "rotation");
        }
        if (auto p = e.value().find("position"); p != e.value().end()) {
            auto at2 = ctx.At("position");
            LoadAxes(*p, track.position, ctx, "position");
        }
        clip.joints.push_back(std::move(track));
    }
}

void LoadFloats(const Json& j, AnimationClip& clip, LoadContext& ctx) {
    if (!j.is_object()) ctx.Expected("an object of float names to curves", j);
    for (auto e = j.begin(); e != j.end(); ++e) {
        auto at = ctx.At(e.key());
        const std::optional<ClipFloat> name = ClipFloat::Find(e.key());
        // Unlike joint paths, float names are checked at load. The dereference of name below
        // relies on Fail not returning.
        if (!name)
            ctx.Fail(fmt::format("unknown float \"{}\" (the floats the game reads: {})", e.key(),
                                 ClipFloat::Declared()));
        AnimationClip::FloatTrack track{*name, {}};
        FieldCodec<AnimationCurve>::Load(AsValue(e.value()), track.curve, ctx);
        clip.floats.push_back(std::move(track));
    }
}

std::unique_ptr<AnimationClip> LoadClip(AssetDatabase& db, const std::string& path) {
    if (!db.Exists(path)) return nullptr;
    const Json& j = AsJson(db.LoadJson(path));
    LoadContext ctx(&db, db.DisplayName(path));
    if (!j.is_object()) ctx.Expected("a clip object {\"length\": ..., \"joints\": {...}}", j);
    ctx.CheckKeys(j, {"length", "loop", "tangents", "joints", "floats"}, "a clip");
    auto clip = std::make_unique<AnimationClip>();
    clip->name = std::filesystem::path(path).stem().string();
    if (auto it = j.find("length"); it != j.end()) {
        auto at = ctx.At("length");
        FieldCodec<float>::Load(AsValue(*it), clip->length, ctx);
        // Written as a negated comparison so that NaN, which fails every comparison, is refused
        // too.
        if (!(clip->length > 0) || !std::isfinite(clip->length)) ctx.Expected("a length in seconds above 0", *it);
    }
    if (auto it = j.find("loop"); it != j.end()) {
        auto at = ctx.At("loop");
        FieldCodec<bool>::Load(AsValue(*it), clip->loop, ctx);
    }
    bool autoTangents = true;
    if (auto it = j.find("tangents"); it != j.end()) {
        auto at = ctx.At("tangents");
        if (*it != "auto" && *it != "keys") ctx.Expected("\"auto\" or \"keys\"", *it);
        autoTangents = *it == "auto";
    }
    if (auto it = j.find("joints"); it != j.end()) {
        auto at = ctx.At("joints");
        LoadJoints(*it, *clip, ctx);
    }
    if (auto it = j.find("floats"); it != j.end()) {
        auto at = ctx.At("floats");
        LoadFloats(*it, *clip, ctx);
    }
    // Comes last because it needs the final length, loop flag and keys, whatever order the file
    // lists them in.
    if (autoTangents) clip->AutoTangents();
    return clip;
}

// The constant exists for its initialiser, which registers the loader during static
// initialisation.
const bool kClipKind = [] {
    AssetDatabase::RegisterKind<AnimationClip>("clips/", &LoadClip);
    return true;
}();

}  // namespace

// Running it again gives the same tangents, but a later change to length, loop or the keys needs
// another call. It also overwrites tangents that were authored by hand.
void AnimationClip::AutoTangents() {
    for (JointTrack& t : joints) {
        for (AnimationCurve& c : t.rotation) Smooth(c, length, loop);
        for (AnimationCurve& c : t.position) Smooth(c, length, loop);
    }
    for (FloatTrack& f : floats) Smooth(f.curve, length, loop);
}

}  // namespace loom
