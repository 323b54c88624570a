// AnimationClip: a stretch of motion for a skeleton. Each joint track names a transform by its path below
// the animated object ("Hips/Spine/Neck") and keys its local rotation (Euler angles in degrees, one curve
// per axis) and local position (one curve per axis) over time; an axis without a curve keeps the joint's
// rest value. Float tracks key named values ("Face") that the Animator exposes for components to apply
// (a facial expression, a material value); a float's name must be one the game declares (ClipFloat).
// Curves are the engine's AnimationCurve.
//
// A clip file ("clips/*.json"):
//   {"length": 1.0, "loop": true, "tangents": "auto",
//    "joints": {"Hips": {"position": {"y": [[0, 1.0], [0.5, 0.96], [1, 1.0]]},
//                        "rotation": {"y": [[0, -6], [0.5, 6], [1, -6]]}}},
//    "floats": {"Face": [[0, 1]]}}
// "tangents": "auto" (the default) replaces every key's tangents by the smooth slope through its
// neighbours (wrapping round on a looping clip, so a cycle has no seam); "keys" keeps the keys' own.
#pragma once

#include <array>
#include <string>
#include <vector>

#include "platform/animation/AnimationCurve.h"
#include "platform/animation/ClipFloat.h"
#include "platform/math/Quaternion.h"
#include "platform/math/Vector3.h"

namespace loom {

class AnimationClip {
public:
    struct JointTrack {
        std::string path;
        std::array<AnimationCurve, 3> rotation;  // x, y, z Euler angles, degrees; empty: the rest value
        std::array<AnimationCurve, 3> position;  // x, y, z local position; empty: the rest value
        bool HasRotation() const { return rotation[0].length() + rotation[1].length() + rotation[2].length() > 0; }
        bool HasPosition() const { return position[0].length() + position[1].length() + position[2].length() > 0; }
    };
    struct FloatTrack {
        ClipFloat name;
        AnimationCurve curve;
    };

    std::string name;
    float length = 1;  // seconds, > 0
    bool loop = true;
    std::vector<JointTrack> joints;
    std::vector<FloatTrack> floats;

    // The clip's own time for a time since it started: wrapped on a loop, held at the ends otherwise.
    float LocalTime(float time) const;
    // A joint's pose at clip time t (from LocalTime), axes without curves taken from the rest pose.
    Quaternion SampleRotation(const JointTrack& track, float t, Vector3 restEuler) const;
    Vector3 SamplePosition(const JointTrack& track, float t, Vector3 restPosition) const;

    // Smooth tangents through each key's neighbours (see the file format above).
    void AutoTangents();
};

}  // namespace loom
