// A whole session through the real game scene and the real SQLite store: level 1 fails, is retried with
// the same seed, is completed (the hub's debug calls stand in for the player), and level 2 is prepared
// with the next seed. The store is closed and reopened to check what was kept.
#include <gtest/gtest.h>

#include <memory>
#include <string>
#include <vector>

#include "TempDir.h"
#include "game/flow/GameMotor.h"
#include "game/flow/GameSession.h"
#include "game/flow/LevelController.h"
#include "game/flow/LevelData.h"
#include "game/flow/LevelManager.h"
#include "platform/core/Application.h"
#include "platform/core/Log.h"
#include "platform/core/Random.h"
#include "platform/data/AssetDatabase.h"
#include "platform/services/AnalyticsEventLog.h"
#include "platform/services/Haptics.h"
#include "platform/services/HapticsRecorder.h"
#include "platform/storage/SqliteKeyValueStore.h"

namespace loomline::testing {
namespace {

class Session : public ::testing::Test {
protected:
    void SetUp() override {
        loom::Log::SetConsole(loom::Log::ConsoleMode::Silent);
        loom::Log::ClearRecord();
        loom::Application::setDataPath(dir.path().string());
        loom::Haptics::DefaultRecorder().Clear();
        assets = std::make_unique<loom::AssetDatabase>(std::string(LOOM_SOURCE_DIR) + "/assets");
        Open();
    }
    void TearDown() override { Close(); }

    // The program's session over the real SQLite store: every game system, the commit at each frame's end.
    void Open() {
        GameSessionSetup setup;
        auto file = std::make_unique<loom::SqliteKeyValueStore>(dir / "store.db");
        store = file.get();
        setup.store = std::move(file);
        session = std::make_unique<GameSession>(std::move(setup));
        std::string error;
        ASSERT_TRUE(session->Load(*assets, error)) << error;
    }
    // Quits (the last commit) and closes the store.
    void Close() {
        session.reset();
        store = nullptr;
    }
    void Frames(int n) { session->engine().RunFrames(n); }
    std::size_t Line(const std::string& needle, std::size_t from = 0) { return loom::Log::Find(needle, from); }

    TempDir dir;
    std::unique_ptr<loom::AssetDatabase> assets;
    loom::SqliteKeyValueStore* store = nullptr;
    std::unique_ptr<GameSession> session;
};

constexpr auto npos = static_cast<std::size_t>(-1);

TEST_F(Session, FailRetryCompleteAndTheNextLevelIsPreparedWithTheNextSeed) {
    Frames(2);
    GameMotor& motor = *GameMotor::Instance;
    LevelManager& levels = *LevelManager::Instance;
    LevelController& hub = *levels.controller;
    const std::vector<int> seeds = levels.seeds;
    ASSERT_GE(seeds.size(), 2u);
    ASSERT_EQ(motor.gameState, GameState::PLAYING);
    ASSERT_EQ(levels.datas->nLevelNumber, 1);
    EXPECT_EQ(store->GetInt("seed", 0), seeds[0]);
    const LevelTheme* firstTheme = levels.levelTheme;
    EXPECT_EQ(firstTheme, &levels.aLevelThemes[0]);

    // Level 1 fails: the run ends at once, nothing advances.
    hub.FailLevel();
    EXPECT_EQ(motor.gameState, GameState::FINISHED);
    Frames(3);
    EXPECT_EQ(store->GetInt("Stats_MaxFinishedLevel", 0), 0);

    // The finish view's play button: the same level with the same seed, theme and sky.
    std::size_t retry = loom::Log::Record().size();
    motor.StartGameInstantly(false);
    EXPECT_NE(Line("rnd SEED:   " + std::to_string(seeds[0]), retry), npos);
    EXPECT_NE(Line("<color='white'>Current Level</color>: 1", retry), npos);
    EXPECT_EQ(levels.levelTheme, firstTheme);
    Frames(3);

    // Completed, then the character rests on a lower step: the run is won.
    hub.CompleteLevel();
    EXPECT_EQ(motor.gameState, GameState::PLAYING);
    hub.PlayerAtLowerFinish();
    EXPECT_EQ(motor.gameState, GameState::FINISHED);
    EXPECT_EQ(levels.datas->nLevelNumber, 2);
    Frames(3);

    std::size_t next = loom::Log::Record().size();
    motor.StartGameInstantly(false);
    EXPECT_NE(Line("rnd SEED:   " + std::to_string(seeds[1]), next), npos);
    EXPECT_NE(Line("<color='white'>Current Level</color>: 2", next), npos);
    EXPECT_EQ(loom::Random::seed(), seeds[1]);
    EXPECT_EQ(motor.gameState, GameState::PLAYING);
    Frames(3);

    const loom::HapticsRecorder& felt = loom::Haptics::DefaultRecorder();
    EXPECT_EQ(felt.CountPresets(loom::HapticPreset::Failure), 1u);
    EXPECT_EQ(felt.CountPresets(loom::HapticPreset::Success), 1u);

    Close();
    loom::SqliteKeyValueStore reopened(dir / "store.db");
    EXPECT_EQ(reopened.GetInt("Stats_MaxFinishedLevel", -1), 1);
    EXPECT_EQ(reopened.GetInt("Stats_LastFinishedLevel", -1), 1);
    EXPECT_EQ(reopened.GetInt("Stats_PlayedGamesCount", -1), 2);
    EXPECT_EQ(reopened.GetInt("seed", -1), seeds[1]);
    EXPECT_FALSE(reopened.HasKey("Stats_Highscore")) << "a win with score 0 is no high score";

    std::vector<std::string> sent;
    for (const loom::AnalyticsEvent& e : loom::AnalyticsEventLog::Read(dir / "analytics.jsonl"))
        sent.push_back(e.name + " " + e.screenName + e.levelName);
    EXPECT_EQ(sent, (std::vector<std::string>{"screen_visit Lose", "level_fail 1", "level_complete 1",
                                              "screen_visit Win"}));
}

TEST_F(Session, ReopeningTheStoreAfterAWinStartsTheNextLevel) {
    Frames(1);
    LevelManager::Instance->controller->CompleteLevel();
    LevelManager::Instance->controller->PlayerAtPodium();
    Frames(1);
    const int secondSeed = LevelManager::Instance->seeds[1];
    Close();

    loom::Log::ClearRecord();
    Open();
    Frames(1);
    EXPECT_EQ(LevelManager::Instance->datas->nLevelNumber, 2);
    EXPECT_NE(Line("SEED:   " + std::to_string(secondSeed)), npos);
    EXPECT_EQ(GameMotor::Instance->gameState, GameState::PLAYING);
}

}  // namespace
}  // namespace loomline::testing
