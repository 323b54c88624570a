// The animator: parameters and triggers drive the transitions of its state machine, a fired transition
// uses up its triggers, exit times wait for the clip, and a cross-fade blends the joints' poses.
#include <gtest/gtest.h>

#include <cmath>
#include <fstream>
#include <memory>
#include <string>
#include <vector>

#include "platform/animation/AnimationClip.h"
#include "platform/animation/Animator.h"
#include "platform/animation/AnimatorId.h"
#include "platform/animation/AnimatorController.h"
#include "platform/animation/ClipFloat.h"
#include "platform/core/GameObject.h"
#include "platform/core/Scene.h"
#include "platform/core/Transform.h"
#include "platform/data/AssetDatabase.h"
#include "platform/data/DataError.h"
#include "tests/support/CaseNames.h"

namespace loom {
namespace {

using Kind = AnimatorController::ParameterKind;

// The float these clips key beside the arm; declared here as the game declares the ones it reads.
const ClipFloat kFace{"Face"};

// Every state holds the "Arm" joint at its own angle about z, so the pose tells which state plays.
std::unique_ptr<AnimationClip> HoldClip(const char* name, float angle, float length = 1, bool loop = true) {
    // The angle stays constant over the clip, so the pose depends on which state plays and not on
    // when it is read. The float is a tenth of the angle: the walk's 40 degrees come with 4.
    auto clip = std::make_unique<AnimationClip>();
    clip->name = name;
    clip->length = length;
    clip->loop = loop;
    AnimationClip::JointTrack arm;
    // The path is counted from the object that carries the animator, so it must match the children
    // that Rig creates under its root.
    arm.path = "Body/Arm";
    arm.rotation[2] = AnimationCurve::Constant(0, length, angle);
    clip->joints.push_back(std::move(arm));
    clip->floats.push_back({kFace, AnimationCurve::Constant(0, length, angle / 10)});
    return clip;
}

// Idle -(StartWalk & IsWalking)-> Walk -(Fall)-> Fall -(IsWalking)-> Walk; Any -(Cheer)-> Cheer, which
// leaves through its exit time to Walk or Idle by IsWalking.
struct Machine {
    // Owns the clips to which the controller's states hold plain pointers. A clip stays at its
    // address when the vector grows, but the machine must outlive every animator that plays them.
    std::vector<std::unique_ptr<AnimationClip>> clips;
    AnimatorController controller;

    explicit Machine(float fade = 0) {
        // The order here fixes the state indices used by the transitions below: Idle 0, Walk 1,
        // Fall 2, Cheer 3.
        clips.push_back(HoldClip("Idle", 0));
        clips.push_back(HoldClip("Walk", 40));
        clips.push_back(HoldClip("Fall", 80));
        clips.push_back(HoldClip("Cheer", -40, 1, false));
        // Conditions refer to parameters by their position here: IsWalking 0, StartWalk 1, Fall 2,
        // Cheer 3. Inserting one in the middle would shift the conditions below to other
        // parameters.
        controller.parameters = {{"IsWalking", Kind::Bool}, {"StartWalk", Kind::Trigger}, {"Fall", Kind::Trigger},
                                 {"Cheer", Kind::Trigger}};
        for (auto& c : clips) controller.states.push_back({c->name, c.get(), 1});
        controller.states[3].speed = 2;  // the cheer plays at double speed: its 1 s clip lasts 0.5 s
        using T = AnimatorController::Transition;
        // The fields are the source state, the destination, the conditions as parameter index and
        // wanted value, whether to wait for an exit time, that time as a share of the clip, and
        // the fade in seconds. With the flag false the 1 is not waited for. This is the only
        // transition that takes the machine's fade; the others switch at once.
        T idleToWalk{0, 1, {{1, true}, {0, true}}, false, 1, fade};
        T walkToFall{1, 2, {{2, true}}, false, 1, 0};
        T fallToWalk{2, 1, {{0, true}}, false, 1, 0};
        T anyToCheer{AnimatorController::kAnyState, 3, {{3, true}}, false, 1, 0};
        // The two ways out of the cheer share an exit time and ask for opposite values of
        // IsWalking, so exactly one of them can fire whatever their order.
        T cheerToWalk{3, 1, {{0, true}}, true, 0.9f, 0};
        T cheerToIdle{3, 0, {{0, false}}, true, 0.9f, 0};
        controller.transitions = {idleToWalk, walkToFall, fallToWalk, anyToCheer, cheerToWalk, cheerToIdle};
    }
};

// A small figure, Figure/Body/Arm, with the animator on the top object. The scene is declared
// first because the initialiser of root already uses it.
struct Rig {
    Scene scene;
    GameObject* root = scene.CreateGameObject("Figure");
    Transform* arm = nullptr;
    Animator* animator = nullptr;

    explicit Rig(AnimatorController& c) {
        GameObject* body = scene.CreateGameObject("Body", root->transform());
        arm = scene.CreateGameObject("Arm", body->transform())->transform();
        // A rest position away from the origin, so a test can tell whether an animator that keys
        // only the rotation leaves the position alone.
        arm->setLocalPosition({0.25f, 1.5f, 0});
        animator = root->AddComponent<Animator>();
        // The animator refers to the caller's controller and does not own it, so the controller
        // has to live as long as the rig is evaluated.
        animator->controller = &c;
    }
    float ArmAngle() const {
        // The Euler angle may be read back in the range from 0 to 360. The cheer's -40 then
        // arrives as 320 and is turned back to -40, so that expected angles can be written with
        // their sign.
        float z = arm->localEulerAngles().z;
        return z > 180 ? z - 360 : z;
    }
};

enum class Op { SetBool, ClearBool, SetTrigger, ResetTrigger, Run };
// One line of a scenario: either a parameter change, which takes effect when frames run, or a
// stretch of frames followed by checks.
struct Step {
    Op op;
    const char* name;
    float seconds;          // Op::Run
    const char* state;      // expected after the step (nullptr: not checked)
    const char* triggerSet; // the one trigger expected still set after a Run (nullptr: none)
};
struct Case {
    const char* what;
    std::vector<Step> steps;
};

// Run advances in frames of 0.02 s, so 0.1 s is five frames and 0.02 s is one. The shortest runs
// matter where two transitions follow each other, since a longer run would pass through the state
// in between. Where a trigger is named at the end of a Run, it must still be waiting; a null there
// means that all of them have been used or were never set.
const Case kCases[] = {
    {"a trigger waits for the bool its transition also needs, then is used up",
     {{Op::SetTrigger, "StartWalk", 0, nullptr, nullptr},
      {Op::Run, nullptr, 0.1f, "Idle", "StartWalk"},
      {Op::SetBool, "IsWalking", 0, nullptr, nullptr},
      {Op::Run, nullptr, 0.1f, "Walk", nullptr}}},
    {"a bool alone does not fire a transition that needs a trigger",
     {{Op::SetBool, "IsWalking", 0, nullptr, nullptr}, {Op::Run, nullptr, 0.5f, "Idle", nullptr}}},
    {"a reset trigger fires nothing",
     {{Op::SetTrigger, "StartWalk", 0, nullptr, nullptr},
      {Op::ResetTrigger, "StartWalk", 0, nullptr, nullptr},
      {Op::SetBool, "IsWalking", 0, nullptr, nullptr},
      {Op::Run, nullptr, 0.1f, "Idle", nullptr}}},
    {"a trigger no transition of the state uses stays set for a later state",
     {{Op::SetTrigger, "Fall", 0, nullptr, nullptr},
      {Op::Run, nullptr, 0.1f, "Idle", "Fall"},
      {Op::SetTrigger, "StartWalk", 0, nullptr, nullptr},
      {Op::SetBool, "IsWalking", 0, nullptr, nullptr},
      {Op::Run, nullptr, 0.02f, "Walk", "Fall"},   // one frame: the state changes once per frame
      {Op::Run, nullptr, 0.02f, "Fall", nullptr}}},
    {"a bool condition on a state with no trigger",
     {{Op::SetTrigger, "StartWalk", 0, nullptr, nullptr},
      {Op::SetBool, "IsWalking", 0, nullptr, nullptr},
      {Op::Run, nullptr, 0.1f, "Walk", nullptr},
      {Op::ClearBool, "IsWalking", 0, nullptr, nullptr},
      {Op::SetTrigger, "Fall", 0, nullptr, nullptr},
      {Op::Run, nullptr, 0.1f, "Fall", nullptr},
      {Op::Run, nullptr, 1.0f, "Fall", nullptr},
      {Op::SetBool, "IsWalking", 0, nullptr, nullptr},
      {Op::Run, nullptr, 0.1f, "Walk", nullptr}}},
    {"an Any transition interrupts whatever plays; the exit time waits for 0.9 of the clip at its speed",
     {{Op::SetTrigger, "Cheer", 0, nullptr, nullptr},
      {Op::Run, nullptr, 0.1f, "Cheer", nullptr},     // fired on the first frame: 0.08 s played, × 2
      {Op::Run, nullptr, 0.3f, "Cheer", nullptr},     // 0.76 of the clip
      {Op::Run, nullptr, 0.1f, "Idle", nullptr}}},    // 0.96: out, to Idle as IsWalking is false
    {"an exit time transition also checks its conditions",
     {{Op::SetTrigger, "Cheer", 0, nullptr, nullptr},
      {Op::Run, nullptr, 0.1f, "Cheer", nullptr},
      {Op::SetBool, "IsWalking", 0, nullptr, nullptr},
      {Op::Run, nullptr, 0.5f, "Walk", nullptr}}},
    {"an Any transition does not restart the state it leads to",
     {{Op::SetTrigger, "Cheer", 0, nullptr, nullptr},
      {Op::Run, nullptr, 0.1f, "Cheer", nullptr},
      {Op::SetTrigger, "Cheer", 0, nullptr, nullptr},
      {Op::Run, nullptr, 0.1f, "Cheer", "Cheer"}}},
    {"unknown names change nothing",
     {{Op::SetTrigger, "Jump", 0, nullptr, nullptr},
      {Op::SetBool, "StartWalk", 0, nullptr, nullptr},  // a trigger is not set through SetBool
      {Op::SetBool, "IsWalking", 0, nullptr, nullptr},
      {Op::Run, nullptr, 0.1f, "Idle", nullptr}}},
};

class AnimatorTransitions : public ::testing::TestWithParam<Case> {};

TEST_P(AnimatorTransitions, Follow) {
    Machine m;
    Rig rig(m.controller);
    Animator& a = *rig.animator;
    // Every trigger the machine declares, so that one left over or used up by mistake shows after
    // each run.
    const char* triggers[] = {"StartWalk", "Fall", "Cheer"};
    int index = 0;
    for (const Step& s : GetParam().steps) {
        switch (s.op) {
            case Op::SetBool: a.SetBool(s.name, true); break;
            case Op::ClearBool: a.SetBool(s.name, false); break;
            case Op::SetTrigger: a.SetTrigger(s.name); break;
            case Op::ResetTrigger: a.ResetTrigger(s.name); break;
            case Op::Run:
                // The last frame is shortened to end on the requested time. The small margin keeps
                // rounding in the float sum from adding a sixth, nearly empty frame to a run of
                // 0.1 s, which could fire one more transition.
                for (float t = 0; t < s.seconds - 1e-4f; t += 0.02f) a.Evaluate(std::min(0.02f, s.seconds - t));
                break;
        }
        SCOPED_TRACE(testing::Message() << "step " << index++);
        if (s.state) {
            EXPECT_EQ(a.currentStateName(), s.state);
        }
        // Triggers are compared only after frames have run, because a step that sets one leaves it
        // waiting until then.
        if (s.op != Op::Run) continue;
        for (const char* t : triggers)  // after a frame: exactly the triggers still waiting
            EXPECT_EQ(a.GetTrigger(t), s.triggerSet && std::string(s.triggerSet) == t) << t;
    }
}

// Each scenario runs as a test of its own, named by its description, with a fresh machine and rig.
INSTANTIATE_TEST_SUITE_P(Table, AnimatorTransitions, ::testing::ValuesIn(kCases),
                         loomline::testing::NamedBy([](const Case& c) { return c.what; }));

TEST(AnimatorTest, PosesTheJointsOfThePlayingStateAndItsFloats) {
    Machine m;
    Rig rig(m.controller);
    rig.animator->Play("Walk");
    // The joints and floats are read after Evaluate, which applies the pose of the state chosen by
    // Play.
    rig.animator->Evaluate(0.02f);
    EXPECT_NEAR(rig.ArmAngle(), 40, 1e-3f);
    EXPECT_NEAR(rig.animator->GetFloat(kFace), 4, 1e-5f);
    EXPECT_EQ(rig.arm->localPosition(), Vector3(0.25f, 1.5f, 0));  // not keyed: stays at rest
    rig.animator->Play("Fall");
    rig.animator->Evaluate(0.02f);
    EXPECT_NEAR(rig.ArmAngle(), 80, 1e-3f);
}

TEST(AnimatorTest, CrossFadeRaisesTheDestinationsWeightOverItsDuration) {
    // The fade from Idle to Walk lasts 0.4 s, so each step of 0.1 s adds a quarter to the weight.
    Machine m(0.4f);
    Rig rig(m.controller);
    Animator& a = *rig.animator;
    a.SetBool("IsWalking", true);
    a.SetTrigger("StartWalk");
    a.Evaluate(0.1f);  // fires; the fade starts at weight 0
    EXPECT_TRUE(a.IsInTransition());
    // During the fade the source still counts as the current state and the destination as the next
    // one. The trigger is used up as soon as the transition fires, not when the fade ends.
    EXPECT_EQ(a.currentStateName(), "Idle");
    EXPECT_EQ(a.nextStateName(), "Walk");
    EXPECT_FALSE(a.GetTrigger("StartWalk"));
    const float weights[] = {0.25f, 0.5f, 0.75f};
    for (float w : weights) {
        a.Evaluate(0.1f);
        EXPECT_NEAR(a.transitionWeight(), w, 1e-4f);
        EXPECT_NEAR(rig.ArmAngle(), 40 * w, 1e-2f);  // one axis: the slerp is linear in the angle
        // Idle's angle and float are both 0, so the blend is simply the walk's value times its
        // weight: at 0.25 the arm stands at 10 degrees and the float at 1.
        EXPECT_NEAR(a.GetFloat(kFace), 4 * w, 1e-4f);
    }
    // The fourth quarter brings the weight to 1: the transition ends and Walk becomes the current
    // state.
    a.Evaluate(0.1f);
    EXPECT_FALSE(a.IsInTransition());
    EXPECT_EQ(a.currentStateName(), "Walk");
    EXPECT_NEAR(rig.ArmAngle(), 40, 1e-3f);
}

// A state's own factor scales only its time: the cheer (speed 2) at factor 1.5 plays its 1 s clip three
// times as fast, the walk beside it keeps its pace, and a negative factor holds the state still.
TEST(AnimatorTest, AStatesSpeedFactorScalesOnlyThatStatesTime) {
    Machine m;
    Rig rig(m.controller);
    Animator& a = *rig.animator;
    a.SetStateSpeed("Cheer", 1.5f);
    a.SetStateSpeed("Nowhere", 4);  // changes nothing
    EXPECT_FLOAT_EQ(a.stateSpeed("Cheer"), 1.5f);
    EXPECT_FLOAT_EQ(a.stateSpeed("Walk"), 1);
    a.Play("Cheer");
    a.Evaluate(0.1f);
    // The state's own speed and the factor multiply: 0.1 s × 2 × 1.5 is 0.3 of the 1 s clip.
    EXPECT_NEAR(a.normalizedTime(), 0.3f, 1e-5f);
    // Play starts the state from its beginning, so the walk reads 0.1 and nothing is left of the
    // cheer's 0.3.
    a.Play("Walk");
    a.Evaluate(0.1f);
    EXPECT_NEAR(a.normalizedTime(), 0.1f, 1e-5f);
    a.SetStateSpeed("Walk", -2);
    // The factor is held at 0 or above. With 0 the half second below adds nothing, and the time
    // stays at 0.1.
    EXPECT_FLOAT_EQ(a.stateSpeed("Walk"), 0);
    a.Evaluate(0.5f);
    EXPECT_NEAR(a.normalizedTime(), 0.1f, 1e-5f);
}

// Ids name the same parameters and states as their text, resolved when the controller is made; an id
// the controller does not declare changes nothing, and a parameter is set only as its own kind.
TEST(AnimatorTest, IdsNameTheSameParametersAndStatesAsTheirText) {
    Machine m;
    Rig rig(m.controller);
    Animator& a = *rig.animator;
    // The last id is made like the others but names nothing in this controller; making it is no
    // error, and only its use is checked.
    const AnimatorId isWalking{"IsWalking"}, startWalk{"StartWalk"}, walk{"Walk"}, cheer{"Cheer"}, nowhere{"Nowhere"};
    EXPECT_EQ(AnimatorId("Walk"), walk);
    EXPECT_EQ(walk.name(), "Walk");

    a.SetBool(isWalking, true);
    EXPECT_TRUE(a.GetBool("IsWalking"));
    a.SetTrigger(startWalk);
    EXPECT_TRUE(a.GetTrigger("StartWalk"));
    a.ResetTrigger(startWalk);
    EXPECT_FALSE(a.GetTrigger(startWalk));
    a.SetTrigger(isWalking);  // a bool is no trigger
    EXPECT_FALSE(a.GetTrigger(isWalking));
    a.SetStateSpeed(cheer, 1.5f);
    EXPECT_FLOAT_EQ(a.stateSpeed("Cheer"), 1.5f);
    a.Play(walk);
    EXPECT_TRUE(a.IsInState(walk));

    // Setting, playing or scaling by an undeclared id is silently ignored. Reading it gives the
    // defaults, false for a bool and 1 for a speed, and the walk chosen earlier goes on playing.
    a.SetBool(nowhere, true);
    a.SetStateSpeed(nowhere, 3);
    a.Play(nowhere);
    EXPECT_FALSE(a.GetBool(nowhere));
    EXPECT_FLOAT_EQ(a.stateSpeed(nowhere), 1);
    EXPECT_TRUE(a.IsInState(walk));
}

TEST(AnimatorTest, OneShotClipHoldsItsLastPoseAndLoopsWrap) {
    AnimationClip clip;
    clip.length = 2;
    clip.loop = false;
    // Past the end, a clip that does not loop stays at its length of 2, while a looping one starts
    // over: 3.5 − 2 = 1.5.
    EXPECT_FLOAT_EQ(clip.LocalTime(3.5f), 2);
    clip.loop = true;
    EXPECT_FLOAT_EQ(clip.LocalTime(3.5f), 1.5f);
}

// ---- files -----------------------------------------------------------------------------------------

class TempAssets {
public:
    // mkdtemp replaces the six X's in place with a unique ending, so it needs a writable string
    // that ends in them. The subfolders are made here because opening a file for writing does not
    // create its folder.
    TempAssets() {
        std::string pattern = (std::filesystem::temp_directory_path() / "loom-anim-XXXXXX").string();
        root_ = mkdtemp(pattern.data());
        std::filesystem::create_directories(root_ / "clips");
        std::filesystem::create_directories(root_ / "animators");
    }
    // The overload with an error code is used so that a failed removal does not throw out of the
    // destructor.
    ~TempAssets() {
        std::error_code ec;
        std::filesystem::remove_all(root_, ec);
    }
    // The stream is a temporary that closes at the end of the statement, so the text is in the
    // file before a test loads it.
    void Write(const std::string& path, const std::string& text) { std::ofstream(root_ / path) << text; }
    const std::filesystem::path& root() const { return root_; }

private:
    std::filesystem::path root_;
};

// The arm swings from 0 to 60 degrees and back within one second, and the float has a single key,
// so it holds 0.5 throughout.
constexpr const char* kWaveClip = R"({"length": 1, "loop": true,
    "joints": {"Body/Arm": {"rotation": {"z": [[0, 0], [0.5, 60], [1, 0]]}}}, "floats": {"Face": [[0, 0.5]]}})";

TEST(AnimatorFilesTest, LoadsAControllerAndItsClips) {
    TempAssets dir;
    dir.Write("clips/Wave.json", kWaveClip);
    dir.Write("animators/Wave.json", R"({"parameters": {"Go": "trigger", "Happy": "bool"},
        "states": [{"name": "Rest", "clip": "clips/Wave.json", "speed": 0}, {"name": "Wave", "clip": "clips/Wave.json"}],
        "transitions": [{"from": "Rest", "to": "Wave", "when": ["Go", "!Happy"], "duration": 0.1}]})");
    AssetDatabase db(dir.root());
    // The clip paths inside the controller file are resolved from the same root as the path given
    // here, not from the controller's own folder.
    AnimatorController* c = db.Load<AnimatorController>("animators/Wave.json");
    ASSERT_NE(c, nullptr);
    ASSERT_EQ(c->transitions.size(), 1u);
    // The exclamation mark in "!Happy" is loaded as a wanted value of false. Happy is not set in
    // this test, so the condition holds and Go alone is enough to fire.
    EXPECT_EQ(c->transitions[0].conditions[1].value, false);
    Rig rig(*c);
    rig.animator->SetTrigger("Go");
    // This frame fires the transition with the wave still at 0 s. The next one plays 0.2 s, longer
    // than the 0.1 s fade, so Wave becomes the current state; the last brings it to 0.25 s.
    rig.animator->Evaluate(0.2f);
    rig.animator->Evaluate(0.2f);
    rig.animator->Evaluate(0.05f);  // 0.25 s into the wave: the auto tangents pass 45 degrees near there
    EXPECT_EQ(rig.animator->currentStateName(), "Wave");
    EXPECT_GT(rig.ArmAngle(), 20);
    EXPECT_LT(rig.ArmAngle(), 60);
    EXPECT_FLOAT_EQ(rig.animator->GetFloat(kFace), 0.5f);
}

// One faulty file and the error it must give. With a null controller the clip itself is the faulty
// file; otherwise the clip is a good one and the fault lies in the controller.
struct BadFile {
    const char* what;
    const char* clip;
    const char* controller;
    const char* message;  // the whole one-line error after the root
};

// The messages use pointers into the JSON, with array positions counted from 0:
// "/transitions/0/when/0" is the first condition of the first transition. Controller rows refer to
// "clips/Bad.json", the name under which the good clip is stored.
const BadFile kBadFiles[] = {
    {"clip length", R"({"length": 0})", nullptr, "clips/Bad.json: /length: expected a length in seconds above 0, got 0"},
    {"clip axis", R"({"joints": {"Arm": {"rotation": {"w": []}}}})", nullptr,
     "clips/Bad.json: /joints/Arm/rotation/w: unknown key in rotation; expected one of: x, y, z"},
    {"clip keys out of order", R"({"joints": {"Arm": {"position": {"y": [[1, 0], [0.5, 1]]}}}})", nullptr,
     "clips/Bad.json: /joints/Arm/position/y/1: keys must be in increasing time order"},
    // A float no component reads would key nothing, silently.
    {"unknown float", R"({"floats": {"Fcae": [[0, 1]]}})", nullptr,
     "clips/Bad.json: /floats/Fcae: unknown float \"Fcae\" (the floats the game reads: Face)"},
    {"unknown state", kWaveClip,
     R"({"states": [{"name": "A", "clip": "clips/Bad.json"}], "transitions": [{"from": "A", "to": "B", "when": []}]})",
     "animators/Bad.json: /transitions/0/to: expected the name of a state, got \"B\""},
    {"unknown parameter", kWaveClip,
     R"({"states": [{"name": "A", "clip": "clips/Bad.json"}], "transitions": [{"from": "Any", "to": "A", "when": ["Go"]}]})",
     "animators/Bad.json: /transitions/0/when/0: expected the name of a parameter, got \"Go\""},
    {"negated trigger", kWaveClip,
     R"({"parameters": {"Go": "trigger"}, "states": [{"name": "A", "clip": "clips/Bad.json"}],
         "transitions": [{"from": "Any", "to": "A", "when": ["!Go"]}]})",
     "animators/Bad.json: /transitions/0/when/0: a trigger cannot be negated"},
    {"missing clip", kWaveClip, R"({"states": [{"name": "A", "clip": "clips/None.json"}]})",
     "animators/Bad.json: /states/0/clip: missing AnimationClip asset \"clips/None.json\""},
    {"parameter kind", kWaveClip, R"({"parameters": {"Go": "float"}, "states": []})",
     "animators/Bad.json: /parameters/Go: expected \"bool\" or \"trigger\", got \"float\""},
    {"negative fade", kWaveClip,
     R"({"parameters": {"Go": "trigger"}, "states": [{"name": "A", "clip": "clips/Bad.json"}],
         "transitions": [{"from": "Any", "to": "A", "when": ["Go"], "duration": -1}]})",
     "animators/Bad.json: /transitions/0/duration: expected a cross-fade of 0 or more seconds, got -1"},
};

class AnimatorBadFiles : public ::testing::TestWithParam<BadFile> {};

TEST_P(AnimatorBadFiles, FailWithOneLineNamingFileAndPointer) {
    const BadFile& c = GetParam();
    TempAssets dir;
    // The clip is written in both kinds of row, since a controller that loads it must not fail on
    // a missing file first.
    dir.Write("clips/Bad.json", c.clip);
    if (c.controller) dir.Write("animators/Bad.json", c.controller);
    AssetDatabase db(dir.root());
    try {
        if (c.controller)
            db.Load<AnimatorController>("animators/Bad.json");
        else
            db.Load<AnimationClip>("clips/Bad.json");
        // Reached only when the load did not throw, which means that the faulty file was accepted.
        // An error of another type than DataError is not caught here and fails the test as well.
        ADD_FAILURE() << "no error for " << c.what;
    } catch (const DataError& e) {
        const std::string text = e.what();
        EXPECT_EQ(text.find('\n'), std::string::npos);
        // The message is searched for within the text because the temporary folder, whose name
        // changes with each run, may stand before it.
        EXPECT_NE(text.find(c.message), std::string::npos) << text;
    }
}

// As with the transitions, each row becomes a test named by its description.
INSTANTIATE_TEST_SUITE_P(Table, AnimatorBadFiles, ::testing::ValuesIn(kBadFiles),
                         loomline::testing::NamedBy([](const BadFile& c) { return c.what; }));

}  // namespace
}  // namespace loom
