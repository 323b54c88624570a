// Two game sessions in one process, each in its own engine context: one after the other, and side by
// side stepped in turn. Each keeps its own clock, its own player's fingers, its own single instances and
// its own character; nothing is reset between them or before the second one starts.
#include <gtest/gtest.h>

#include <memory>
#include <string>

#include "tests/support/GameRun.h"
#include "game/flow/GameSession.h"
#include "game/player/PlayerController.h"
#include "platform/core/EngineContext.h"
#include "platform/core/Time.h"
#include "platform/core/Transform.h"
#include "platform/input/Input.h"
#include "platform/input/ScriptedInput.h"

namespace loomline::testing {
namespace {

// A finger that goes down in the middle of the track on the tenth frame and stays there: the first
// touch starts the run and she walks. Until then she stands where the level put her.
constexpr int kBeforeTheTouch = 5;
constexpr const char* kTouchAndHold = "- *10\ntouch 0 began 270 300\n- *400\n";
// Nobody touches the screen.
constexpr const char* kNoTouch = "- *410\n";

struct Played {
    explicit Played(const char* script) : input(loom::ScriptedInput::FromText(script)) {
        session = QuietGameSession(haptics, analytics);
        session->AddSystem(&input);
    }
    // Her distance along the track, read in this session's context whichever is current.
    float CharacterZ() {
        loom::EngineContext::Using mine(session->context());
        const PlayerController* player = PlayerController::Instance;
        return player ? player->transform()->position().z : -1000.0f;
    }

    QuietHaptics haptics;
    QuietAnalytics analytics;
    loom::ScriptedInput input;
    std::unique_ptr<GameSession> session;
};

TEST(TwoSessions, TheSecondStartsFromNothingAfterTheFirstWithoutAReset) {
    float walked = 0;
    {
        Played first(kTouchAndHold);
        for (int i = 0; i < kBeforeTheTouch; ++i) first.session->Frame();
        const float start = first.CharacterZ();
        for (int i = kBeforeTheTouch; i < 200; ++i) first.session->Frame();
        walked = first.CharacterZ() - start;
        EXPECT_EQ(loom::Time::frameCount(), 200);
        EXPECT_EQ(loom::Input::touchCount(), 1);  // the finger is still down when the session ends
    }
    ASSERT_GT(walked, 1.0f);

    Played second(kNoTouch);
    // Before its first frame: its own clock at zero, no finger down, its own motor waiting for a touch.
    EXPECT_EQ(loom::Time::frameCount(), 0);
    EXPECT_EQ(loom::Time::time(), 0.0f);
    EXPECT_EQ(loom::Input::touchCount(), 0);
    EXPECT_EQ(PlayerController::Instance, nullptr);  // not the first session's character
    for (int i = 0; i < kBeforeTheTouch; ++i) second.session->Frame();
    const float start = second.CharacterZ();
    for (int i = kBeforeTheTouch; i < 200; ++i) second.session->Frame();
    EXPECT_EQ(loom::Time::frameCount(), 200);
    EXPECT_EQ(loom::Input::touchCount(), 0);
    EXPECT_EQ(second.CharacterZ(), start) << "the first session's finger must not reach the second";
}

TEST(TwoSessions, SideBySideEachKeepsItsOwnTimeInputAndCharacter) {
    Played touched(kTouchAndHold), untouched(kNoTouch);
    // In turn: one 1/60 s frame of the touched session, one 1/30 s frame of the other.
    auto inTurn = [&](int from, int to) {
        for (int i = from; i < to; ++i) {
            touched.session->Frame(1.0 / 60);
            untouched.session->Frame(1.0 / 30);
        }
    };
    inTurn(0, kBeforeTheTouch);
    const float touchedStart = touched.CharacterZ(), untouchedStart = untouched.CharacterZ();
    ASSERT_NE(PlayerController::Instance.in(touched.session->context()),
              PlayerController::Instance.in(untouched.session->context()));
    constexpr int kFrames = 200;
    inTurn(kBeforeTheTouch, kFrames);

    EXPECT_GT(touched.CharacterZ() - touchedStart, 1.0f);
    EXPECT_EQ(untouched.CharacterZ(), untouchedStart) << "one session's touch moved the other's character";

    {
        loom::EngineContext::Using mine(touched.session->context());
        EXPECT_EQ(loom::Time::frameCount(), kFrames);
        EXPECT_NEAR(loom::Time::unscaledTimeAsDouble(), kFrames / 60.0, 1e-9);
        EXPECT_EQ(loom::Input::touchCount(), 1);
    }
    {
        loom::EngineContext::Using mine(untouched.session->context());
        EXPECT_EQ(loom::Time::frameCount(), kFrames);
        EXPECT_NEAR(loom::Time::unscaledTimeAsDouble(), kFrames / 30.0, 1e-9);
        EXPECT_EQ(loom::Input::touchCount(), 0);
    }
    // The session stepped last is the one the engine reads between frames.
    EXPECT_TRUE(untouched.session->context().IsCurrent());
}

}  // namespace
}  // namespace loomline::testing
