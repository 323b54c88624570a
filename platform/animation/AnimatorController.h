// AnimatorController: the state machine an Animator runs — named parameters (bools, and triggers that
// stay set until a transition uses them), states that each play a clip at a speed, and transitions
// between them. A transition fires when all its conditions hold and, if it has an exit time, once the
// state has played that far (in lengths of its clip: 0.9 is nine tenths through the first pass). It
// then cross-fades to its destination over `duration` seconds. Transitions from "Any" are tried first,
// from every state, then the current state's own, each list in file order; the first that can fire does.
//
// A controller file ("animators/*.json"):
//   {"parameters": {"IsWalking": "bool", "StartWalk": "trigger"},
//    "defaultState": "Idle",
//    "states": [{"name": "Idle", "clip": "clips/character/Idle.json", "speed": 1}, ...],
//    "transitions": [{"from": "Idle", "to": "Walk", "when": ["StartWalk", "IsWalking"], "duration": 0.2},
//                    {"from": "Any", "to": "Fail", "when": ["Fail"]},
//                    {"from": "Cheer", "to": "Walk", "exitTime": 0.95, "when": ["!Fall"], "duration": 0.25}]}
// "when" lists the conditions: a trigger's name (it must be set), a bool's name (it must be true) or the
// bool's name after "!" (it must be false).
#pragma once

#include <string>
#include <utility>
#include <string_view>
#include <vector>

#include "platform/animation/AnimatorId.h"
#include "platform/data/AssetPointerCodec.h"
#include "platform/data/FieldCodec.h"

namespace loom {

class AnimationClip;

class AnimatorController {
public:
    enum class ParameterKind { Bool, Trigger };
    struct Parameter {
        Parameter(std::string n, ParameterKind k = ParameterKind::Bool) : name(std::move(n)), kind(k), id(name) {}
        std::string name;
        ParameterKind kind;
        AnimatorId id;  // the name, interned when the parameter is made
    };
    struct Condition {
        int parameter = 0;
        bool value = true;  // a bool's wanted value; always true for a trigger
    };
    struct State {
        State(std::string n, const AnimationClip* c = nullptr, float s = 1)
            : name(std::move(n)), clip(c), speed(s), id(name) {}
        std::string name;
        const AnimationClip* clip;
        float speed;
        AnimatorId id;  // the name, interned when the state is made
    };
    static constexpr int kAnyState = -1;
    struct Transition {
        int from = kAnyState;
        int to = 0;
        std::vector<Condition> conditions;
        bool hasExitTime = false;
        float exitTime = 1;   // in lengths of the state's clip
        float duration = 0;   // cross-fade, seconds
        bool canTransitionToSelf = false;  // an "Any" transition into the state already playing
    };

    std::string name;
    std::vector<Parameter> parameters;
    std::vector<State> states;
    std::vector<Transition> transitions;
    int defaultState = 0;

    // -1 when there is none of that name.
    int FindState(std::string_view stateName) const;
    int FindParameter(std::string_view parameterName) const;
    int FindState(AnimatorId state) const;
    int FindParameter(AnimatorId parameter) const;
};

// Data files name a controller by asset path, {"asset": "animators/Character.json"}, or null; it is
// written back the same way.
template <>
struct FieldCodec<AnimatorController*> : AssetPointerCodec<AnimatorController> {};

}  // namespace loom
