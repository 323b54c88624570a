// The game paused during the walk to the podium (the browser's tab hidden, the window losing focus) may
// never resume: the completed level is finished and its diamonds banked before the pause's commit, and
// resuming later banks nothing twice.
#include <gtest/gtest.h>

#include "game/flow/GameMotor.h"
#include "game/flow/GameState.h"
#include "platform/core/Log.h"
#include "platform/storage/KeyValueStore.h"
#include "tests/support/GameRun.h"

namespace loomline::testing {
namespace {

TEST(PodiumWalkPause, APauseDuringTheWalkFinishesAndBanksTheLevelOnce) {
    GameRun game;
    const int limit = 60 * 60 * 5;
    int frame = 0;
    while (frame < limit && loom::Log::Find("LevelEventsManager OnLevelCompleted") == std::string::npos) {
        game.Frame();
        ++frame;
    }
    ASSERT_LT(frame, limit) << "the bot completes level 1";
    game.Frame();
    ASSERT_NE(GameMotor::Instance->gameState, GameState::FINISHED) << "still walking to the podium";

    game.session().engine().SetPaused(true);
    loom::KeyValueStore& store = game.session().store();
    EXPECT_EQ(GameMotor::Instance->gameState, GameState::FINISHED);
    EXPECT_EQ(store.GetInt("Stats_MaxFinishedLevel", 0), 1);
    EXPECT_EQ(store.GetInt("Stats_PlayedGamesCount", 0), 1);
    ASSERT_EQ(game.runs.size(), 1u);
    ASSERT_EQ(game.runs[0].multiplier, 10) << "the bot's level 1 ends on the top step, with the walk to the podium";
    const int banked = game.runs[0].diamonds * game.runs[0].multiplier;
    EXPECT_EQ(store.GetInt("diamond", 0), banked);

    game.session().engine().SetPaused(false);
    for (int i = 0; i < 600; ++i) game.Frame();
    EXPECT_EQ(store.GetInt("diamond", 0), banked);
    EXPECT_EQ(store.GetInt("Stats_PlayedGamesCount", 0), 1);
    EXPECT_EQ(game.finished, 1);
}

}  // namespace
}  // namespace loomline::testing
