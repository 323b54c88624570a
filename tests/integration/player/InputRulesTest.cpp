// One finger plays the same game under every platform's input rules: the bot's touches steer the
// character along the same path whether the game reads touches (phones, the headless shape) or the mouse
// (the window and the screenshot shape), because the first finger also acts as the mouse button.
#include <gtest/gtest.h>

#include <vector>

#include "game/player/PlayerController.h"
#include "platform/core/Transform.h"
#include "platform/input/Input.h"
#include "tests/support/GameRun.h"

namespace loomline::testing {
namespace {

// Where the character is every half second of a minute of the bot's play.
std::vector<loom::Vector3> CharacterPath(loom::RuntimePlatform platform, bool simulateMouse = true) {
    QuietHaptics haptics;
    QuietAnalytics analytics;
    Bot bot(1.0f);  // outlives the session, which still runs it when it quits
    auto session = QuietGameSession(haptics, analytics, platform);
    loom::Input::setSimulateMouseWithTouches(simulateMouse);  // a setting of the session's own input
    session->AddSystem(&bot);
    std::vector<loom::Vector3> path;
    for (int f = 1; f <= 3600; ++f) {
        session->Frame();
        if (f % 30 == 0 && PlayerController::Instance)
            path.push_back(PlayerController::Instance->transform()->position());
    }
    return path;
}

TEST(InputRules, TheBotsTouchesMoveTheCharacterAlikeWhereTheGameReadsTheMouse) {
    loom::Log::SetConsole(loom::Log::ConsoleMode::Silent);
    const std::vector<loom::Vector3> touch = CharacterPath(loom::RuntimePlatform::Android);
    ASSERT_GT(touch.size(), 100u);
    EXPECT_GT((touch.back() - touch.front()).magnitude(), 10.0f) << "the character ran";
    EXPECT_EQ(CharacterPath(loom::RuntimePlatform::Editor), touch);
    EXPECT_EQ(CharacterPath(loom::RuntimePlatform::Desktop), touch);

    // Without the simulated mouse the editor's rules never see the finger: the run never starts.
    const std::vector<loom::Vector3> unseen = CharacterPath(loom::RuntimePlatform::Editor, false);
    EXPECT_NE(unseen, touch);
}

}  // namespace
}  // namespace loomline::testing
