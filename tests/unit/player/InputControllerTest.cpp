// The input controller: the order of its touch events, the drag step scaled to the screen width, the
// end of a run under a finger, and which pointer each platform reads.
#include <gtest/gtest.h>

#include <string>
#include <vector>

#include "game/player/InputController.h"
#include "platform/core/Application.h"
#include "platform/core/Engine.h"
#include "platform/core/Scene.h"
#include "platform/core/Time.h"
#include "platform/input/Input.h"
#include "platform/input/InputSource.h"
#include "tests/support/CaseNames.h"

namespace loomline {
namespace {

using loom::Vector2;

// Stands in for the device: the test reports finger and mouse events between frames.
struct Finger final : loom::InputSource {
    // Everything queued on builder() since the last frame is published here as one frame's input,
    // so a test queues its events first and runs the frame afterwards.
    void PollInput() override { Publish(); }
};

// Writes down every event of the input controller, in order.
struct Listener {
    std::vector<std::string> events;
    void GameStarted() { events.push_back("GameStarted"); }
    void TouchStarted() { events.push_back("TouchStarted"); }
    void TouchFinished() { events.push_back("TouchFinished"); }
    // Three fixed decimals turn each step into text that can be compared exactly: a step of 0.1 is
    // written as "Input(0.100)".
    void InputChanged(float v) { events.push_back(fmt::format("Input({:.3f})", v)); }
};

// Google Test builds a new fixture object for each test, so scene, engine and listener start
// fresh. Time, Input, the platform and the controller's events are static and outlive it, which is
// why SetUp and TearDown put them in order by hand.
class InputControllerTest : public ::testing::Test {
protected:
    void SetUp() override {
        loom::Time::Reset();
        loom::Input::Reset();
        // Android makes the first finger the pointer. A test for another platform sets it again
        // before it calls Create.
        loom::Application::setPlatform(loom::RuntimePlatform::Android);
        // The events are reached through the class, not through an instance, so the listener can
        // subscribe before a controller exists and hears its very first frame.
        heard_ += InputController::OnGameStarted->Add(&listener, &Listener::GameStarted);
        heard_ += InputController::OnTouchStarted->Add(&listener, &Listener::TouchStarted);
        heard_ += InputController::OnTouchFinished->Add(&listener, &Listener::TouchFinished);
        heard_ += InputController::OnInputChanged->Add(&listener, &Listener::InputChanged);
        engine.AddSystem(&finger);
    }
    void TearDown() override {
        // The static events hold a pointer to the listener, so the subscriptions must end before
        // the fixture is destroyed.
        heard_.Clear();
        loom::Application::setPlatform(loom::RuntimePlatform::Desktop);
        loom::Input::Reset();
    }
    // The controller reads the screen width on its first frame.
    void Create(int screenWidth) {
        finger.builder().SetScreenSize(screenWidth, 1920);
        input = scene.CreateGameObject("Input")->AddComponent<InputController>();
        Frame();
        // Whatever the first frame raised is dropped, so each test starts from an empty list.
        listener.events.clear();
    }
    void Frame() { engine.RunFrame(1.0 / 60.0); }
    // Hands over the list and leaves an empty one behind, so an expectation covers just the events
    // since the previous Take().
    std::vector<std::string> Take() { return std::exchange(listener.events, {}); }

    loom::Scene scene;
    // The engine is built on the scene, so the scene has to be declared before it; members are
    // constructed in the order of their declaration.
    loom::Engine engine{scene};
    Finger finger;
    Listener listener;
    InputController* input = nullptr;
    loom::Subscriptions heard_;  // what this fixture hears, until it goes
};

using Events = std::vector<std::string>;

TEST_F(InputControllerTest, FirstTouchStartsTheRunThenTouchesAndStepsFollow) {
    Create(1080);
    finger.builder().TouchBegan(0, {540, 500});
    Frame();
    EXPECT_EQ(Take(), (Events{"GameStarted", "TouchStarted", "Input(0.000)"}));
    finger.builder().TouchEnded(0, {540, 500});
    Frame();
    // There are two zeros because the release frame still reports its own step, and finishing a
    // touch sends another zero with TouchFinished. When the run ends outside a frame, only the
    // second pair is heard.
    EXPECT_EQ(Take(), (Events{"Input(0.000)", "Input(0.000)", "TouchFinished"}));
    finger.builder().TouchBegan(0, {300, 500});
    Frame();
    EXPECT_EQ(Take(), (Events{"TouchStarted", "Input(0.000)"}));  // no second start of the run
}

struct DragCase {
    int screenWidth;
    float pixels;
    // The step is 2 * pixels / (1000 * screenWidth / 1080). For width 540 and -125 pixels the drag
    // length is 500, which gives -250 / 500 = -0.5.
    float expected;
};

class InputControllerDrag : public InputControllerTest, public ::testing::WithParamInterface<DragCase> {};

TEST_P(InputControllerDrag, StepIsTwiceThePixelsOverTheWidthScaledDragLength) {
    const DragCase c = GetParam();
    Create(c.screenWidth);
    finger.builder().TouchBegan(0, {100, 500});
    Frame();
    finger.builder().TouchMoved(0, {100 + c.pixels, 520});  // vertical movement is ignored
    Frame();
    // Drops the events of the press and of the drag itself. The size of the step is checked in
    // ReportsTheScaledStep; this test is about the frame after it.
    Take();
    Frame();  // a resting finger reports 0
    // The finger still rests c.pixels away from where it went down, so the zero shows that a step
    // is measured from the previous frame and not from the start of the touch.
    EXPECT_EQ(Take(), (Events{"Input(0.000)"}));
    // The drag length grows with the screen: 1000 at a width of 1080, 2000 at 2160 and 500 at 540.
    // The same share of the screen therefore gives the same step.
    EXPECT_FLOAT_EQ(input->joystickMaxMove, 1000.0f * static_cast<float>(c.screenWidth) / 1080.0f);
}

TEST_P(InputControllerDrag, ReportsTheScaledStep) {
    const DragCase c = GetParam();
    Create(c.screenWidth);
    finger.builder().TouchBegan(0, {100, 500});
    Frame();
    Take();
    finger.builder().TouchMoved(0, {100 + c.pixels, 500});
    Frame();
    EXPECT_EQ(Take(), (Events{fmt::format("Input({:.3f})", c.expected)}));
}

INSTANTIATE_TEST_SUITE_P(ScreenWidths, InputControllerDrag,
                         ::testing::Values(DragCase{1080, 500, 1.0f}, DragCase{2160, 1000, 1.0f},
                                           DragCase{2160, 500, 0.5f}, DragCase{540, -125, -0.5f}),
                         loomline::testing::NamedBy([](const DragCase& c) {
                             // The drag belongs in the name because width 2160 occurs twice, and
                             // Google Test needs a unique name for each case of a suite.
                             return "width_" + std::to_string(c.screenWidth) + "_drag_" + loomline::testing::CaseNumber(c.pixels);
                         }));

TEST_F(InputControllerTest, RunEndingUnderAFingerFinishesTheTouchAtOnceAndAgainOnRelease) {
    Create(1080);
    finger.builder().TouchBegan(0, {540, 500});
    Frame();
    Take();
    // Called between frames, so the two events checked next must come out of the call itself and
    // not out of a later frame.
    input->GameEnded(true);
    EXPECT_EQ(Take(), (Events{"Input(0.000)", "TouchFinished"}));
    finger.builder().TouchMoved(0, {900, 500});
    Frame();
    EXPECT_EQ(Take(), Events{});  // no steps once the run has finished
    finger.builder().TouchEnded(0, {900, 500});
    Frame();
    // The release repeats the pair already sent when the run ended, so a listener has to cope with
    // a second TouchFinished for the same touch.
    EXPECT_EQ(Take(), (Events{"Input(0.000)", "TouchFinished"}));
    // A touch that begins while finished raises nothing until it is released.
    finger.builder().TouchBegan(1, {540, 500});
    Frame();
    EXPECT_EQ(Take(), Events{});
    finger.builder().TouchEnded(1, {540, 500});
    Frame();
    // This touch never raised TouchStarted, yet its release raises TouchFinished; the two events
    // do not always come in pairs.
    EXPECT_EQ(Take(), (Events{"Input(0.000)", "TouchFinished"}));
    // The next preparation lets touches start the next run.
    input->OnPrepareNewGame(false);
    finger.builder().TouchBegan(2, {540, 500});
    Frame();
    // GameStarted is back because the preparation opened a new run. In the first test a second
    // touch without a preparation did not raise it.
    EXPECT_EQ(Take(), (Events{"GameStarted", "TouchStarted", "Input(0.000)"}));
}

TEST_F(InputControllerTest, OnlyTheFirstFingerSteers) {
    Create(1080);
    finger.builder().TouchBegan(0, {500, 500});
    Frame();
    finger.builder().TouchBegan(1, {100, 500});
    Frame();
    Take();
    // The second finger moves 900 pixels and is queued first. If it steered, the step would be
    // 1.8; the first finger's 50 pixels give 2 * 50 / 1000 = 0.1.
    finger.builder().TouchMoved(1, {1000, 500});
    finger.builder().TouchMoved(0, {550, 500});
    Frame();
    EXPECT_EQ(Take(), (Events{"Input(0.100)"}));
}

TEST_F(InputControllerTest, MouseIsReadOnlyWhileHeldOrJustReleased) {
    // The platform is changed before Create, so the controller never runs a frame as a phone.
    loom::Application::setPlatform(loom::RuntimePlatform::Editor);
    Create(1080);
    finger.builder().MouseMove({200, 300});
    Frame();
    finger.builder().MouseMove({700, 300});  // button up: no drag
    Frame();
    EXPECT_EQ(Take(), Events{});
    finger.builder().MouseDown(0);
    Frame();
    // The button goes down where the mouse already rests, at x 700. The 500 pixels travelled with
    // the button up are not made up for, so the first step is 0.
    EXPECT_EQ(Take(), (Events{"GameStarted", "TouchStarted", "Input(0.000)"}));
    finger.builder().MouseMove({750, 300});
    Frame();
    EXPECT_EQ(Take(), (Events{"Input(0.100)"}));
    finger.builder().MouseUp(0);
    Frame();
    EXPECT_EQ(Take(), (Events{"Input(0.000)", "Input(0.000)", "TouchFinished"}));
}

// Phones read the first finger; the editor and the desktop read the mouse, which the first finger also
// moves while Input simulates the mouse with touches (the default), so a scripted touch plays there too.
struct PlatformCase {
    loom::RuntimePlatform platform;
    bool simulateMouse;
    bool readsTouch;
    bool readsMouse;
};

class InputControllerPlatforms : public InputControllerTest, public ::testing::WithParamInterface<PlatformCase> {};

TEST_P(InputControllerPlatforms, EachPlatformReadsItsOwnPointer) {
    loom::Application::setPlatform(GetParam().platform);
    loom::Input::setSimulateMouseWithTouches(GetParam().simulateMouse);
    Create(1080);
    finger.builder().TouchBegan(0, {500, 500});
    Frame();
    EXPECT_EQ(!Take().empty(), GetParam().readsTouch);
    finger.builder().TouchEnded(0, {500, 500});
    Frame();
    Take();
    // Opens a new run after the touch, so the mouse press is judged from the same starting point
    // as the touch was.
    input->OnPrepareNewGame(false);
    finger.builder().MouseDown(0);
    Frame();
    EXPECT_EQ(!Take().empty(), GetParam().readsMouse);
    // The flag is static, so it goes back to its default for later tests. The EXPECT macros do not
    // leave the test body, so this line is reached after a failed expectation too.
    loom::Input::setSimulateMouseWithTouches(true);
}

// Simulation is switched off only for the editor and the desktop, where it decides whether a touch
// is heard; the mouse button is expected to work there either way.
INSTANTIATE_TEST_SUITE_P(
    Platforms, InputControllerPlatforms,
    ::testing::Values(PlatformCase{loom::RuntimePlatform::Android, true, true, false},
                      PlatformCase{loom::RuntimePlatform::IPhone, true, true, false},
                      PlatformCase{loom::RuntimePlatform::WebGL, true, true, false},
                      PlatformCase{loom::RuntimePlatform::Editor, true, true, true},
                      PlatformCase{loom::RuntimePlatform::Desktop, true, true, true},
                      PlatformCase{loom::RuntimePlatform::Editor, false, false, true},
                      PlatformCase{loom::RuntimePlatform::Desktop, false, false, true}),
    loomline::testing::NamedBy([](const PlatformCase& c) {
        // Indexed by the enum's numeric value, so the names must keep the enum's order and cover
        // each platform used in the cases above.
        constexpr const char* kNames[] = {"Editor", "Desktop", "Android", "IPhone", "WebGL"};
        // The suffix keeps the names unique, since Editor and Desktop each occur with and without
        // the simulation.
        return std::string(kNames[static_cast<int>(c.platform)]) + (c.simulateMouse ? "" : "_without_mouse_from_touches");
    }));

}  // namespace
}  // namespace loomline
