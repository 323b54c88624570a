// Animator: parameters, transitions, sampling and blending.
#include "platform/animation/Animator.h"

#include <algorithm>

#include "platform/animation/AnimationClip.h"
#include "platform/animation/AnimatorController.h"
#include "platform/data/Reflect.h"

namespace loom {

using Kind = AnimatorController::ParameterKind;

namespace {
// Keeps a list of live animators per engine context, and runs each one's state machine and pose
// blending. Setters, Play and Evaluate go through Ready, which binds the controller when it has
// changed: names and paths become indices into per-state and per-parameter arrays, and per-frame
// work uses those. Evaluate then advances the clocks, tries transitions if no fade is running,
// samples the current state into slot 0 and a fade's destination into slot 1, and writes the mix
// to the transforms. Const getters never bind, so before the first bind they return defaults.
PerContext<std::vector<Animator*>> gAnimators;  // each engine context's live animators
}  // namespace

std::vector<Animator*>& Animator::Registry() { return *gAnimators; }

Animator::Animator() { gAnimators.in(context()).push_back(this); }

// Removes itself from the list of its own context, the one the constructor added it to; the others
// keep their creation order.
Animator::~Animator() {
    auto& all = gAnimators.in(context());
    all.erase(std::remove(all.begin(), all.end(), this), all.end());
}

// ---- parameters ------------------------------------------------------------------------------------

int Animator::Parameter(std::string_view name) const {
    return bound_ ? bound_->FindParameter(name) : -1;
}

// Parameters by name or by id go the same way: to the index, then to its kind's rule.
int Animator::ParameterOfKind(int p, int kind) const {
    // A negative index is refused before bound_ is touched, so a failed name lookup can be passed
    // straight in. A parameter of another kind also gives -1, which makes SetTrigger on a bool do
    // nothing.
    return p >= 0 && static_cast<int>(bound_->parameters[static_cast<std::size_t>(p)].kind) == kind ? p : -1;
}

void Animator::SetParameter(int p, int kind, unsigned char value) {
    if (ParameterOfKind(p, kind) >= 0) params_[static_cast<std::size_t>(p)] = value;
}

bool Animator::ParameterSet(int p, int kind) const {
    return bound_ && ParameterOfKind(p, kind) >= 0 && params_[static_cast<std::size_t>(p)];
}

constexpr int kBool = static_cast<int>(Kind::Bool), kTrigger = static_cast<int>(Kind::Trigger);

void Animator::SetBool(std::string_view name, bool value) {
    // Ready must come before the write: binding zeroes all parameters, so a value set ahead of it
    // would be lost.
    if (Ready()) SetParameter(Parameter(name), kBool, value);
}
void Animator::SetBool(AnimatorId parameter, bool value) {
    if (Ready()) SetParameter(bound_->FindParameter(parameter), kBool, value);
}
bool Animator::GetBool(std::string_view name) const { return ParameterSet(Parameter(name), kBool); }
bool Animator::GetBool(AnimatorId parameter) const {
    return bound_ && ParameterSet(bound_->FindParameter(parameter), kBool);
}

void Animator::SetTrigger(std::string_view name) {
    // The trigger stays set across frames until a transition that names it fires, ResetTrigger
    // clears it or a new controller is bound.
    if (Ready()) SetParameter(Parameter(name), kTrigger, 1);
}
void Animator::SetTrigger(AnimatorId parameter) {
    if (Ready()) SetParameter(bound_->FindParameter(parameter), kTrigger, 1);
}
void Animator::ResetTrigger(std::string_view name) {
    if (Ready()) SetParameter(Parameter(name), kTrigger, 0);
}
void Animator::ResetTrigger(AnimatorId parameter) {
    if (Ready()) SetParameter(bound_->FindParameter(parameter), kTrigger, 0);
}
bool Animator::GetTrigger(std::string_view name) const { return ParameterSet(Parameter(name), kTrigger); }
bool Animator::GetTrigger(AnimatorId parameter) const {
    return bound_ && ParameterSet(bound_->FindParameter(parameter), kTrigger);
}

// Returns what the last WritePose left, so a change of state shows only after the next Evaluate.
float Animator::GetFloat(ClipFloat name) const {
    for (std::size_t i = 0; i < floatNames_.size(); ++i)
        if (floatNames_[i] == name) return floatOut_[i];
    return 0;
}

// ---- states ----------------------------------------------------------------------------------------

void Animator::SetStateScale(int s, float factor) {
    // A factor of 0 freezes the state's clock; negative factors end up there too, so this factor
    // cannot turn playback backwards.
    if (s >= 0) stateScales_[static_cast<std::size_t>(s)] = std::max(factor, 0.0f);
}

float Animator::StateScale(int s) const { return s >= 0 ? stateScales_[static_cast<std::size_t>(s)] : 1.0f; }

void Animator::SetStateSpeed(std::string_view stateName, float factor) {
    if (Ready()) SetStateScale(bound_->FindState(stateName), factor);
}
void Animator::SetStateSpeed(AnimatorId state, float factor) {
    if (Ready()) SetStateScale(bound_->FindState(state), factor);
}
float Animator::stateSpeed(std::string_view stateName) const {
    return StateScale(bound_ ? bound_->FindState(stateName) : -1);
}
float Animator::stateSpeed(AnimatorId state) const { return StateScale(bound_ ? bound_->FindState(state) : -1); }

std::string_view Animator::currentStateName() const {
    return bound_ && current_.state >= 0 ? std::string_view(bound_->states[static_cast<std::size_t>(current_.state)].name)
                                         : std::string_view();
}

std::string_view Animator::nextStateName() const {
    return bound_ && fading_ ? std::string_view(bound_->states[static_cast<std::size_t>(next_.state)].name)
                             : std::string_view();
}

float Animator::StateLength(int state) const {
    const AnimationClip* clip = bound_->states[static_cast<std::size_t>(state)].clip;
    // A state with no usable clip counts as one second long, which keeps the divisions valid and
    // lets exit times work for it.
    return clip && clip->length > 0 ? clip->length : 1.0f;
}

float Animator::normalizedTime() const {
    // Not wrapped: 3 seconds into a 2-second clip gives 1.5, also on a loop.
    return bound_ && current_.state >= 0 ? current_.time / StateLength(current_.state) : 0;
}

float Animator::transitionWeight() const {
    if (!fading_) return 0;
    // A fade of 0.4 seconds that has run for 0.1 gives a weight of 0.25.
    return fadeDuration_ > 0 ? std::clamp(fadeElapsed_ / fadeDuration_, 0.0f, 1.0f) : 1.0f;
}

void Animator::Play(std::string_view stateName, int layer, float normalizedTime) {
    if (layer == 0 && Ready()) PlayState(bound_->FindState(stateName), layer, normalizedTime);
}
void Animator::Play(AnimatorId state, int layer, float normalizedTime) {
    if (layer == 0 && Ready()) PlayState(bound_->FindState(state), layer, normalizedTime);
}

void Animator::PlayState(int s, int, float normalizedTime) {
    if (s < 0) return;
    // Drops any running fade; otherwise Advance would later replace the state entered here with
    // the fade's destination.
    fading_ = false;
    EnterState(s, normalizedTime);
}

void Animator::EnterState(int state, float normalizedTime) {
    // Turns clip lengths into seconds: 0.5 of a 2-second clip starts at 1 second.
    current_ = {state, normalizedTime * StateLength(state)};
}

// ---- binding ---------------------------------------------------------------------------------------

bool Animator::Ready() {
    // A controller without states leaves bound_ null, so the pointers keep differing and each call
    // tries to bind again.
    if (bound_ != controller) Bind();
    return bound_ != nullptr;
}

int Animator::JointFor(const std::string& path) {
    // The clips of one controller key the same joints over and over: each path is looked up in the
    // hierarchy once (a walk by names), the rest of its tracks find it here.
    for (const auto& [known, joint] : jointPaths_)
        if (known == path) return joint;
    Transform* t = transform()->Find(path);
    // Paths that were not found are remembered as -1, so they are not searched for again either.
    // The stored key is a view of the clip's own path string, not a copy.
    jointPaths_.emplace_back(path, t ? FindJoint(t) : -1);
    return jointPaths_.back().second;
}

// Matches by transform rather than by path, so two paths that reach the same transform share one
// Joint. The rest pose is read at the moment the joint is added.
int Animator::FindJoint(Transform* t) {
    for (std::size_t i = 0; i < joints_.size(); ++i)
        if (joints_[i].transform.get() == t) return static_cast<int>(i);
    Joint j;
    j.transform = t;
    j.restPosition = t->localPosition();
    j.restRotation = t->localRotation();
    j.restEuler = t->localEulerAngles();
    joints_.push_back(j);
    return static_cast<int>(joints_.size() - 1);
}

int Animator::FloatFor(ClipFloat name) {
    for (std::size_t i = 0; i < floatNames_.size(); ++i)
        if (floatNames_[i] == name) return static_cast<int>(i);
    floatNames_.push_back(name);
    return static_cast<int>(floatNames_.size() - 1);
}

// Finds every joint and float the controller's clips key, once per controller. A path that names no
// joint below this object is skipped (a spectator may lack a prop the character has).
void Animator::Bind() {
    // Set before anything else because the steps below, EnterState included, read the controller
    // through bound_.
    bound_ = controller;
    joints_.clear();
    jointPaths_.clear();
    trackJoints_.clear();
    trackFloats_.clear();
    floatNames_.clear();
    fading_ = false;
    if (!bound_ || bound_->states.empty()) {
        bound_ = nullptr;
        return;
    }
    // A new controller starts with its parameters cleared and its state scales at 1.
    params_.assign(bound_->parameters.size(), 0);
    stateScales_.assign(bound_->states.size(), 1.0f);
    for (const AnimatorController::State& s : bound_->states) {
        std::vector<int> joints, floats;
        if (s.clip) {
            for (const AnimationClip::JointTrack& track : s.clip->joints) {
                const int j = JointFor(track.path);
                // Pushed even when it is -1, so that entry k of the row still belongs to track k
                // of the clip.
                joints.push_back(j);
                if (j < 0) continue;
                // Gathered over the clips of all states: a joint keyed by one state is written in
                // every state, and so returns to rest where the clip playing does not key it.
                joints_[static_cast<std::size_t>(j)].rotated |= track.HasRotation();
                joints_[static_cast<std::size_t>(j)].moved |= track.HasPosition();
            }
            for (const AnimationClip::FloatTrack& track : s.clip->floats) floats.push_back(FloatFor(track.name));
        }
        // A state without a clip gets an empty row, which keeps the rows indexed by state.
        trackJoints_.push_back(std::move(joints));
        trackFloats_.push_back(std::move(floats));
    }
    // Waits until every clip has been read, since the number of floats is known only then.
    for (auto& f : floats_) f.assign(floatNames_.size(), 0.0f);
    floatOut_.assign(floatNames_.size(), 0.0f);
    // Keeps an out-of-range default inside the list: 5 with three states becomes 2. The list is
    // known not to be empty here.
    EnterState(std::clamp(bound_->defaultState, 0, static_cast<int>(bound_->states.size()) - 1), 0);
}

// ---- one frame -------------------------------------------------------------------------------------

void Animator::Evaluate(float deltaTime) {
    if (!Ready()) return;
    // Advancing first lets exit times see this frame's time, and a fade that ends in this step
    // leaves room for a new transition in the same frame.
    Advance(deltaTime);
    if (!fading_) TryTransitions();
    Sample(current_, 0);
    if (fading_) Sample(next_, 1);
    WritePose();
}

void Animator::Advance(float deltaTime) {
    auto stateSpeed = [&](int s) {
        const std::size_t i = static_cast<std::size_t>(s);
        return bound_->states[i].speed * stateScales_[i] * speed;
    };
    // With state speed 1.5, scale 0.5 and animator speed 2, a frame of 0.02 seconds moves the clip
    // by 0.03. The fade's own clock below takes the plain frame time.
    current_.time += deltaTime * stateSpeed(current_.state);
    if (!fading_) return;
    next_.time += deltaTime * stateSpeed(next_.state);
    fadeElapsed_ += deltaTime;
    if (fadeElapsed_ >= fadeDuration_) {
        // Takes over the destination with the time it has already played, so its clip runs on
        // without a jump.
        current_ = next_;
        fading_ = false;
    }
}

bool Animator::CanFire(int index) const {
    const AnimatorController::Transition& t = bound_->transitions[static_cast<std::size_t>(index)];
    if (t.from == AnimatorController::kAnyState) {
        // Without this check, an "Any" transition whose conditions stay true would restart its own
        // state again and again.
        if (t.to == current_.state && !t.canTransitionToSelf) return false;
    } else if (t.from != current_.state) {
        return false;
    }
    if (t.hasExitTime && normalizedTime() < t.exitTime) return false;
    // All conditions must hold, and an empty list always does. A condition with value false asks
    // for the parameter to be unset.
    for (const AnimatorController::Condition& c : t.conditions)
        if ((params_[static_cast<std::size_t>(c.parameter)] != 0) != c.value) return false;
    return true;
}

void Animator::TryTransitions() {
    const int n = static_cast<int>(bound_->transitions.size());
    // At most one transition fires per call. Within each pass the order in the controller's list
    // decides between several that could.
    for (int pass = 0; pass < 2; ++pass)  // "Any" first, then the current state's own
        for (int i = 0; i < n; ++i) {
            const bool fromAny = bound_->transitions[static_cast<std::size_t>(i)].from == AnimatorController::kAnyState;
            if (fromAny == (pass == 0) && CanFire(i)) {
                Fire(i);
                return;
            }
        }
}

void Animator::Fire(int index) {
    const AnimatorController::Transition& t = bound_->transitions[static_cast<std::size_t>(index)];
    // Only triggers named by the fired transition are used up; bools and other triggers keep their
    // values.
    for (const AnimatorController::Condition& c : t.conditions)
        if (bound_->parameters[static_cast<std::size_t>(c.parameter)].kind == Kind::Trigger)
            params_[static_cast<std::size_t>(c.parameter)] = 0;
    if (t.duration <= 0) {
        EnterState(t.to, 0);
        return;
    }
    // The destination starts at time 0, and so at weight 0 in this frame's pose. The state being
    // left keeps advancing during the fade.
    next_ = {t.to, 0};
    fading_ = true;
    fadeElapsed_ = 0;
    fadeDuration_ = t.duration;
}

void Animator::Sample(const Playing& p, int slot) {
    // Resets the slot to the rest pose first, so joints this clip does not key cannot keep values
    // from an earlier frame or state.
    for (Joint& j : joints_) {
        j.rotation[slot] = j.restRotation;
        j.position[slot] = j.restPosition;
    }
    std::vector<float>& floats = floats_[slot];
    std::fill(floats.begin(), floats.end(), 0.0f);
    const AnimationClip* clip = bound_->states[static_cast<std::size_t>(p.state)].clip;
    // The resets above have already run, so a state without a clip shows the rest pose and floats
    // of 0.
    if (!clip) return;
    // The state's time keeps growing over loops; wrapping or holding it happens only here.
    const float t = clip->LocalTime(p.time);
    const std::vector<int>& map = trackJoints_[static_cast<std::size_t>(p.state)];
    for (std::size_t k = 0; k < clip->joints.size(); ++k) {
        if (map[k] < 0) continue;
        Joint& j = joints_[static_cast<std::size_t>(map[k])];
        const AnimationClip::JointTrack& track = clip->joints[k];
        if (track.HasRotation()) j.rotation[slot] = clip->SampleRotation(track, t, j.restEuler);
        if (track.HasPosition()) j.position[slot] = clip->SamplePosition(track, t, j.restPosition);
    }
    const std::vector<int>& fmap = trackFloats_[static_cast<std::size_t>(p.state)];
    for (std::size_t k = 0; k < clip->floats.size(); ++k)
        floats[static_cast<std::size_t>(fmap[k])] = clip->floats[k].curve.Evaluate(t);
}

void Animator::WritePose() {
    const float w = transitionWeight();
    for (Joint& j : joints_) {
        Transform* t = j.transform.get();
        // The reference may have become empty since binding; such a joint is passed over.
        if (!t) continue;
        // A channel no clip keys is never written, so other code may move it freely.
        if (j.rotated)
            t->setLocalRotation(fading_ ? Quaternion::Slerp(j.rotation[0], j.rotation[1], w) : j.rotation[0]);
        if (j.moved) t->setLocalPosition(fading_ ? Vector3::Lerp(j.position[0], j.position[1], w) : j.position[0]);
    }
    // A float that only one side keys fades to or from 0: from 0 to 1 at weight 0.25 gives 0.25.
    for (std::size_t i = 0; i < floatOut_.size(); ++i)
        floatOut_[i] = fading_ ? floats_[0][i] + (floats_[1][i] - floats_[0][i]) * w : floats_[0][i];
}

}  // namespace loom

LOOM_COMPONENT(loom::Animator) {
    r.Field("controller", &loom::Animator::controller);
    r.Field("speed", &loom::Animator::speed);
}
