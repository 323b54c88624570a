// Animator: runs an AnimatorController on its object's skeleton. Game code sets the controller's
// parameters (SetBool, SetTrigger, ResetTrigger) and reads the state playing; every frame, in the
// animation step (after the timed sequences, before LateUpdate), the AnimatorSystem advances it: the
// playing state's time moves on by the frame time × the state's speed × its scale × `speed` (the scale,
// 1 unless SetStateSpeed changed it, lets a walk keep pace with the ground), a running cross-fade
// moves on, and when none runs the first transition whose conditions hold fires (using up the
// triggers it names). The clips' poses are written to the joints' local rotations and positions,
// blended during a cross-fade (the destination's weight rising from 0 to 1 over the fade). Joints a
// clip does not key take their rest pose, the pose they had when the Animator first ran.
//
// Joints are found by the clips' paths below this object once, on first use; evaluating after that
// allocates nothing. An unknown parameter or state name changes nothing; game code names them through
// AnimatorId constants, which its data checks hold against the controller when the scene loads.
#pragma once

#include <string>
#include <string_view>
#include <utility>
#include <vector>

#include "platform/animation/AnimatorId.h"
#include "platform/animation/ClipFloat.h"
#include "platform/core/Component.h"
#include "platform/core/Ref.h"
#include "platform/core/Transform.h"
#include "platform/math/Quaternion.h"
#include "platform/math/Vector3.h"

namespace loom {

class AnimatorController;

class Animator : public Component {
public:
    Animator();
    ~Animator() override;

    // Data fields: "controller", "speed" (a factor on every state's speed).
    AnimatorController* controller = nullptr;
    float speed = 1;

    void SetBool(std::string_view name, bool value);
    bool GetBool(std::string_view name) const;
    void SetTrigger(std::string_view name);
    void ResetTrigger(std::string_view name);
    void SetBool(AnimatorId parameter, bool value);
    bool GetBool(AnimatorId parameter) const;
    void SetTrigger(AnimatorId parameter);
    void ResetTrigger(AnimatorId parameter);
    // A factor on one state's speed from now on (1 at first; a negative factor is read as 0). The walk
    // is played at the pace its feet need to keep up with the ground. An unknown state changes nothing.
    void SetStateSpeed(std::string_view stateName, float factor);
    float stateSpeed(std::string_view stateName) const;
    void SetStateSpeed(AnimatorId state, float factor);
    float stateSpeed(AnimatorId state) const;
    // Whether a trigger is set and waiting for a transition to use it.
    bool GetTrigger(std::string_view name) const;
    bool GetTrigger(AnimatorId parameter) const;
    // A float that the clips key ("Face"), blended like the joints; 0 when no playing clip keys it.
    float GetFloat(ClipFloat name) const;

    // Jumps to a state at once (no cross-fade), `normalizedTime` lengths of its clip in. Only the base
    // layer (0) exists.
    void Play(std::string_view stateName, int layer = 0, float normalizedTime = 0);
    void Play(AnimatorId state, int layer = 0, float normalizedTime = 0);

    // The state playing; during a cross-fade it is the state being left, until the fade ends.
    std::string_view currentStateName() const;
    bool IsInState(std::string_view stateName) const { return currentStateName() == stateName; }
    bool IsInState(AnimatorId state) const { return currentStateName() == state.name(); }
    bool IsInTransition() const { return fading_; }
    // The state a running cross-fade goes to ("" when none runs).
    std::string_view nextStateName() const;
    // How far the current state has played, in lengths of its clip (1.5: half-way through the second pass).
    float normalizedTime() const;
    // The weight of the cross-fade's destination in the pose, 0 when no fade runs.
    float transitionWeight() const;

    // One frame of `deltaTime` seconds: advance, fire a transition, pose the joints.
    void Evaluate(float deltaTime);

    // Every Animator alive, in creation order.
    static const std::vector<Animator*>& All() { return Registry(); }

private:
    struct Playing {
        int state = -1;
        float time = 0;  // seconds of the state's clip played (speed included)
    };
    struct Joint {
        Ref<Transform> transform;
        Vector3 restPosition, restEuler;
        Quaternion restRotation;
        bool rotated = false, moved = false;  // some clip keys it
        Quaternion rotation[2];
        Vector3 position[2];
    };

    static std::vector<Animator*>& Registry();
    // The parameter's index when it is of `kind`, else -1.
    int ParameterOfKind(int parameter, int kind) const;
    void SetParameter(int parameter, int kind, unsigned char value);
    bool ParameterSet(int parameter, int kind) const;
    void SetStateScale(int state, float factor);
    float StateScale(int state) const;
    void PlayState(int state, int layer, float normalizedTime);
    bool Ready();
    void Bind();
    int JointFor(const std::string& path);
    int FindJoint(Transform* t);  // the joint of t, added if it is new
    int FloatFor(ClipFloat name);
    void Advance(float deltaTime);
    void TryTransitions();
    bool CanFire(int transition) const;
    void Fire(int transition);
    void EnterState(int state, float normalizedTime);
    void Sample(const Playing& p, int slot);
    void WritePose();
    float StateLength(int state) const;
    int Parameter(std::string_view name) const;

    const AnimatorController* bound_ = nullptr;
    std::vector<unsigned char> params_;
    std::vector<float> stateScales_;  // per state, SetStateSpeed's factor
    std::vector<Joint> joints_;
    std::vector<std::pair<std::string_view, int>> jointPaths_;  // while binding: path → joint (-1: none)
    std::vector<std::vector<int>> trackJoints_;  // per state: joint index of each joint track
    std::vector<std::vector<int>> trackFloats_;  // per state: float index of each float track
    std::vector<ClipFloat> floatNames_;
    std::vector<float> floats_[2];
    std::vector<float> floatOut_;
    Playing current_, next_;
    bool fading_ = false;
    float fadeElapsed_ = 0, fadeDuration_ = 0;
};

}  // namespace loom
