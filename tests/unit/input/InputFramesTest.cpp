// Frames as the game reads them: touch phases across frames, edges of buttons and keys, and the screen
// size taken over from the backend.
#include <gtest/gtest.h>

#include <vector>

#include "platform/core/Engine.h"
#include "platform/core/Scene.h"
#include "platform/input/Input.h"
#include "platform/input/Screen.h"
#include "platform/input/ScriptedInput.h"

namespace loom {
namespace {

class InputFramesTest : public ::testing::Test {
protected:
    void TearDown() override {
        Input::Reset();
        Screen::SetSize(Screen::kDefaultWidth, Screen::kDefaultHeight);
    }
    // Plays the script frame by frame, calling check(frame index) after each.
    template <typename F>
    void Play(const char* text, int frames, F check) {
        ScriptedInput input = ScriptedInput::FromText(text);
        Scene scene;
        Engine engine(scene);
        engine.AddSystem(&input);
        for (int f = 0; f < frames; ++f) {
            engine.RunFrame(1.0 / 60);
            check(f);
        }
    }
};

TEST_F(InputFramesTest, AFingerBeginsRestsMovesAndEndsOneFrameEach) {
    struct Seen {
        int count;
        TouchPhase phase;
        Vector2 position, delta;
    };
    const Seen expected[] = {
        {1, TouchPhase::Began, {100, 200}, {0, 0}},
        {1, TouchPhase::Stationary, {100, 200}, {0, 0}},
        {1, TouchPhase::Moved, {130, 190}, {30, -10}},
        {1, TouchPhase::Moved, {150, 190}, {20, 0}},
        {1, TouchPhase::Ended, {150, 190}, {0, 0}},
        {0, TouchPhase::Began, {}, {}},
    };
    Play("touch 0 began 100 200\n-\ntouch 0 moved 130 190\ntouch 0 moved 150 190\ntouch 0 ended 150 190\n-\n", 6,
         [&](int f) {
             ASSERT_EQ(Input::touchCount(), expected[f].count) << "frame " << f;
             if (expected[f].count == 0) return;
             const Touch& t = Input::GetTouch(0);
             EXPECT_EQ(t.fingerId, 0);
             EXPECT_EQ(t.phase, expected[f].phase) << "frame " << f;
             EXPECT_EQ(t.position, expected[f].position) << "frame " << f;
             EXPECT_EQ(t.deltaPosition, expected[f].delta) << "frame " << f;
         });
}

TEST_F(InputFramesTest, ATapBetweenTwoFramesShowsBeganThenEnded) {
    std::vector<TouchPhase> phases;
    Play("touch 3 began 10 10; touch 3 ended 12 10\n", 3, [&](int) {
        if (Input::touchCount() > 0) phases.push_back(Input::GetTouch(0).phase);
    });
    EXPECT_EQ(phases, (std::vector<TouchPhase>{TouchPhase::Began, TouchPhase::Ended}));
}

TEST_F(InputFramesTest, TheOldestFingerComesFirstAndACancelledOneLeavesLikeAnEnded) {
    Play("touch 5 began 1 1\ntouch 2 began 2 2\ntouch 5 canceled 1 1\n-\n", 4, [&](int f) {
        if (f == 1) {
            ASSERT_EQ(Input::touchCount(), 2);
            EXPECT_EQ(Input::GetTouch(0).fingerId, 5);
            EXPECT_EQ(Input::GetTouch(1).fingerId, 2);
        }
        if (f == 2) {
            EXPECT_EQ(Input::GetTouch(0).phase, TouchPhase::Canceled);
        }
        if (f == 3) {
            ASSERT_EQ(Input::touchCount(), 1);
            EXPECT_EQ(Input::GetTouch(0).fingerId, 2);
            EXPECT_EQ(Input::GetTouch(0).phase, TouchPhase::Stationary);
        }
    });
}

TEST_F(InputFramesTest, ButtonsAndKeysShowTheirEdgesForOneFrame) {
    struct Seen {
        bool held, down, up;
    };
    // Pressed; held; released and pressed again between frames; pressed and released between frames.
    const Seen mouse[] = {{true, true, false}, {true, false, false}, {true, true, true}, {false, false, true},
                          {false, true, true}, {false, false, false}};
    Play("mouse down 5 6; key down Z\n-\nmouse up 5 6; mouse down 5 6\nmouse up 7 8; key up Z\n"
         "mouse down 7 8; mouse up 7 8; key down Z; key up Z\n-\n",
         6, [&](int f) {
             EXPECT_EQ(Input::GetMouseButton(0), mouse[f].held) << "frame " << f;
             EXPECT_EQ(Input::GetMouseButtonDown(0), mouse[f].down) << "frame " << f;
             EXPECT_EQ(Input::GetMouseButtonUp(0), mouse[f].up) << "frame " << f;
             EXPECT_FALSE(Input::GetMouseButton(1));
             // The key follows the same script minus the re-press in frame 2.
             const bool keyHeld = f < 3, keyDown = f == 0 || f == 4, keyUp = f == 3 || f == 4;
             EXPECT_EQ(Input::GetKey(KeyCode::Z), keyHeld) << "frame " << f;
             EXPECT_EQ(Input::GetKeyDown(KeyCode::Z), keyDown) << "frame " << f;
             EXPECT_EQ(Input::GetKeyUp(KeyCode::Z), keyUp) << "frame " << f;
         });
}

// The first finger is also mouse button 0, so code that reads the mouse plays a scripted touch; the
// frame itself stays as the backend made it, and a frame with real mouse buttons keeps its own mouse.
TEST_F(InputFramesTest, TheFirstFingerActsAsTheMouseButton) {
    struct Seen {
        bool held, down, up;
        Vector2 position;
    };
    const Seen expected[] = {
        {true, true, false, {100, 200}},   // began
        {true, false, false, {100, 200}},  // stationary
        {true, false, false, {130, 190}},  // moved
        {false, false, true, {130, 190}},  // ended
        {false, false, false, {0, 0}},     // no finger: the backend's mouse
        {true, true, false, {5, 6}},       // the real mouse wins over a finger
        {false, false, true, {5, 6}},
        {false, false, false, {50, 50}},   // cancelled: let go without a release
    };
    Play("touch 0 began 100 200\n-\ntouch 0 moved 130 190\ntouch 0 ended 130 190\n-\n"
         "touch 1 began 50 50; mouse down 5 6\nmouse up 5 6\ntouch 1 canceled 50 50\n",
         8, [&](int f) {
             EXPECT_EQ(Input::GetMouseButton(0), expected[f].held) << "frame " << f;
             EXPECT_EQ(Input::GetMouseButtonDown(0), expected[f].down) << "frame " << f;
             EXPECT_EQ(Input::GetMouseButtonUp(0), expected[f].up) << "frame " << f;
             EXPECT_EQ(Vector2(Input::mousePosition()), expected[f].position) << "frame " << f;
             if (f < 4) {
                 EXPECT_EQ(Input::frame().mouseHeld | Input::frame().mouseReleased, 0) << "frame " << f;
             }
         });
}

TEST_F(InputFramesTest, WithoutMouseSimulationATouchLeavesTheMouseAlone) {
    Input::setSimulateMouseWithTouches(false);
    Play("touch 0 began 100 200\ntouch 0 ended 100 200\n", 2, [&](int f) {
        EXPECT_FALSE(Input::GetMouseButton(0)) << "frame " << f;
        EXPECT_FALSE(Input::GetMouseButtonDown(0) || Input::GetMouseButtonUp(0)) << "frame " << f;
    });
    Input::setSimulateMouseWithTouches(true);
}

TEST_F(InputFramesTest, TheScreenSizeComesFromTheFrames) {
    Play("screen 1080 1920\n-\n", 2, [&](int) {
        EXPECT_EQ(Screen::width(), 1080);
        EXPECT_EQ(Screen::height(), 1920);
    });
}

}  // namespace
}  // namespace loom
