// The game scene with the level objects builds levels 1 to 30 in turn (each completed through the level
// hub): the schedule for the first levels, then random templates of the pool that avoid the last three, each
// foreseen level from the clone made ahead of its run. And the headless program builds level 1 from the
// schedule.
#include <gtest/gtest.h>

#include <algorithm>
#include <array>
#include <cstdio>
#include <fstream>
#include <sstream>
#include <string>

#include "game/flow/GameMotor.h"
#include "game/flow/LevelController.h"
#include "game/flow/LevelData.h"
#include "game/flow/LevelManager.h"
#include "game/level/FinishStairsController.h"
#include "game/level/LevelSpawner.h"
#include "game/level/PrebuiltLevelController.h"
#include "platform/core/Engine.h"
#include "platform/core/GameObject.h"
#include "platform/core/Log.h"
#include "platform/core/Scene.h"
#include "platform/core/Transform.h"
#include "platform/data/AssetDatabase.h"
#include "platform/data/SceneLoader.h"
#include "platform/render/Renderer.h"
#include "platform/storage/KeyValueStore.h"
#include "tests/support/ChildProcess.h"
#include "tests/support/ProgramRun.h"

namespace loomline::testing {
namespace {

// A path that can't be opened gives an empty string rather than an error, so the headless test
// below then finds no spawner in the text and takes its skip branch.
std::string ReadFile(const std::string& path) {
    std::ifstream in(path);
    std::stringstream s;
    s << in.rdbuf();
    return s.str();
}

// Gives each test its own game scene and engine on an emptied key-value store. The tests reach the
// level objects through their static Instance pointers, so the scene has to be loaded before a
// test body runs.
class LevelSequence : public ::testing::Test {
protected:
    void SetUp() override {
        loom::Log::SetConsole(loom::Log::ConsoleMode::Silent);
        // Progress kept from an earlier test would move the starting level, and the sequence test
        // expects nLevelNumber to begin at 1.
        loom::KeyValueStore::Main().DeleteAll();
        loom::AssetDatabase::SetMain(std::make_unique<loom::AssetDatabase>(std::string(LOOM_SOURCE_DIR) + "/assets"));
        auto& db = loom::AssetDatabase::Main();
        scene_ = loom::SceneLoader::Load(db, "scenes/Game.json");
        loom::Scene::SetActive(scene_.get());
        // Until the game scene lists the level objects, the fixture adds them.
        if (!LevelSpawner::Instance) {
            const std::string fixture = std::string(LOOM_SOURCE_DIR) + "/tests/fixtures/level/LevelObjects.json";
            loom::SceneLoader::LoadText(db, ReadFile(fixture), fixture, *scene_);
        }
        engine_ = std::make_unique<loom::Engine>(*scene_);
    }
    void TearDown() override {
        // The engine was built on a reference to the scene, so it goes first; the member order
        // below gives the same order if the fixture is destroyed without this.
        engine_.reset();
        scene_.reset();
        loom::Scene::SetActive(nullptr);
    }
    // Returns the index in preBuiltTemplates of the level now standing, so the result compares
    // directly with schedule and pool entries. The match is by object name, which relies on a
    // clone keeping its template's name and on those names being distinct. It gives -1 when no
    // live child matches.
    int BuiltTemplate() const {
        loom::Transform* env = LevelManager::Instance->trLevelEnvironmentHolder.get();
        for (int i = env->childCount() - 1; i >= 0; --i) {
            loom::GameObject* go = env->GetChild(i)->gameObject();
            // A replaced level can still be a child of the holder while its destruction is
            // pending; counting it could report the previous template.
            if (scene_->IsDestroyPending(go)) continue;
            for (std::size_t t = 0; t < LevelSpawner::Instance->preBuiltTemplates.size(); ++t)
                if (go->name() == LevelSpawner::Instance->preBuiltTemplates[t]->name()) return static_cast<int>(t);
        }
        return -1;
    }

    std::unique_ptr<loom::Scene> scene_;
    std::unique_ptr<loom::Engine> engine_;
};

TEST_F(LevelSequence, ThirtyLevelsFollowTheScheduleThenDrawFromThePoolAvoidingTheLastThree) {
    engine_->RunFrames(2);  // LevelManager's first frame starts level 1
    const std::vector<int> schedule = LevelSpawner::Instance->levelSpawnIndexes;
    const std::vector<int> pool = LevelSpawner::Instance->levelPoolIndexes;
    ASSERT_FALSE(schedule.empty());
    std::vector<int> built;
    // Covers the whole schedule and then 30 drawn levels: with a schedule of 10 entries the loop
    // runs levels 1 to 40.
    for (int level = 1; level <= static_cast<int>(schedule.size()) + 30; ++level) {
        ASSERT_EQ(LevelManager::Instance->datas->nLevelNumber, level);
        const int index = BuiltTemplate();
        ASSERT_GE(index, 0) << "level " << level;
        if (level <= static_cast<int>(schedule.size())) {
            // Levels count from 1 and the schedule from 0, so level 3 is checked against
            // schedule[2].
            EXPECT_EQ(index, schedule[static_cast<std::size_t>(level - 1)]) << "level " << level;
        } else {
            // The window can reach back into scheduled levels. With a schedule of 10, level 11 is
            // compared with built[9], built[8] and built[7], which are levels 10, 9 and 8.
            for (std::size_t back = 1; back <= 3; ++back)
                EXPECT_NE(index, built[built.size() - back]) << "level " << level << " repeats a recent template";
            if (!pool.empty()) {
                EXPECT_NE(std::find(pool.begin(), pool.end(), index), pool.end()) << "level " << level << " is not from the pool";
            }
        }
        // Added only after the checks, otherwise the level would be compared with itself.
        built.push_back(index);
        // The character finishes on a lower step: the hub completes the level, the run ends, a new one starts.
        LevelController* hub = LevelManager::Instance->controller.get();
        hub->CompleteLevel();
        hub->PlayerAtLowerFinish();
        ASSERT_EQ(GameMotor::Instance->gameState, GameState::FINISHED);
        GameMotor::Instance->StartGameInstantly(false);
        // One frame lets the new run build its level, so the next pass reads the new level number
        // and template.
        engine_->RunFrames(1);
    }
}

// The level and the character a run is built with are the clones made ahead while the last run's finish
// screen stood (the first run's while the scene loaded), woken in their places: after a win the next
// level of the schedule, after a failure the same template again.
TEST_F(LevelSequence, EachLevelIsTheCloneMadeAheadOfItsRun) {
    LevelSpawner* spawner = LevelSpawner::Instance;
    // Both clones are noted before any frame runs, because starting the run hands them over and
    // prebuilt() is then null. Finding these same objects under the holders later shows they were
    // used rather than replaced by new ones.
    const loom::GameObject* first = spawner->prebuilt();
    const loom::GameObject* character = spawner->characterAhead();
    ASSERT_NE(first, nullptr) << "made while the scene loaded";
    ASSERT_NE(character, nullptr);
    engine_->RunFrames(2);
    loom::Transform* env = LevelManager::Instance->trLevelEnvironmentHolder.get();
    EXPECT_EQ(first->transform()->parent(), env);
    EXPECT_EQ(character->transform()->parent(), LevelManager::Instance->trLevelPlatformHolder.get());
    EXPECT_EQ(spawner->prebuilt(), nullptr);
    const std::vector<int> schedule = spawner->levelSpawnIndexes;
    // The win pass below reads schedule[1].
    ASSERT_GE(schedule.size(), 2u);

    LevelController* hub = LevelManager::Instance->controller.get();
    // The win comes first and moves play to the second scheduled level; the failure then has to
    // bring that same template back.
    for (const bool win : {true, false}) {
        if (win) {
            hub->CompleteLevel();
            hub->PlayerAtLowerFinish();
        } else {
            hub->FailLevel();
        }
        ASSERT_EQ(GameMotor::Instance->gameState, GameState::FINISHED);
        // Read while the ended level still stands, since a failure expects whatever template that
        // is.
        const int expected = win ? schedule[1] : BuiltTemplate();
        // One frame beyond the spawner's delay, so the clone has been made by the time it is
        // looked up.
        engine_->RunFrames(LevelSpawner::kPrebuildAfterFinishedFrames + 1);
        const loom::GameObject* ahead = spawner->prebuilt();
        ASSERT_NE(ahead, nullptr) << (win ? "after a win" : "after a failure");
        const loom::GameObject* her = spawner->characterAhead();
        ASSERT_NE(her, nullptr);
        EXPECT_EQ(ahead->name(), spawner->preBuiltTemplates[static_cast<std::size_t>(expected)]->name());
        EXPECT_FALSE(ahead->activeInHierarchy()) << "out of play until its run";
        GameMotor::Instance->StartGameInstantly(false);
        engine_->RunFrames(1);
        EXPECT_EQ(BuiltTemplate(), expected);
        EXPECT_EQ(ahead->transform()->parent(), env);
        EXPECT_EQ(her->transform()->parent(), LevelManager::Instance->trLevelPlatformHolder.get());
        EXPECT_TRUE(her->activeInHierarchy());
        EXPECT_TRUE(ahead->activeInHierarchy());
        EXPECT_TRUE(ahead->GetComponent<PrebuiltLevelController>()->isActiveAndEnabled());
    }
}

TEST_F(LevelSequence, FinishPlatformFollowsEachLevelAndItsStepsTakeTheThemeColours) {
    engine_->RunFrames(2);
    loom::Transform* finish = LevelSpawner::Instance->finishPlatform.get();
    ASSERT_NE(finish, nullptr);
    std::vector<std::vector<loom::Color>> arrangements;
    for (int level = 1; level <= 3; ++level) {
        // This is the template, not the clone in play, so the finish is measured from the end
        // platform's position as the template holds it.
        const loom::GameObject* root = LevelSpawner::Instance->preBuiltTemplates[static_cast<std::size_t>(BuiltTemplate())].get();
        const loom::Vector3 end = root->GetComponent<PrebuiltLevelController>()->lastFallPlatformTransform->position();
        EXPECT_NEAR((finish->position() - (end + LevelSpawner::kFinishOffset)).magnitude(), 0.0f, 1e-3f);
        std::vector<loom::Color> colours;
        for (FinishStairsController* step : finish->gameObject()->GetComponentsInChildren<FinishStairsController>()) {
            loom::MaterialPropertyBlock block;
            // The colour is set per renderer through a property block, so it is read from there
            // and not from the material.
            step->GetComponent<loom::Renderer>()->GetPropertyBlock(block);
            const auto& palette = LevelManager::Instance->levelTheme->acolStairColors;
            EXPECT_EQ(block.GetColor("_Color"), loom::Color(palette[static_cast<std::size_t>(step->stairIndex)]));
            colours.push_back(block.GetColor("_Color"));
        }
        arrangements.push_back(colours);
        LevelManager::Instance->controller->CompleteLevel();
        LevelManager::Instance->controller->PlayerAtLowerFinish();
        GameMotor::Instance->StartGameInstantly(false);
        engine_->RunFrames(1);
    }
    // A shuffle may repeat an arrangement by chance, so one difference among the three levels is
    // enough: levels 1 and 2 may match if level 3 differs.
    EXPECT_TRUE(arrangements[0] != arrangements[1] || arrangements[1] != arrangements[2])
        << "the stair palette is shuffled every level";
}

TEST(HeadlessGame, BuildsLevelOneFromTheSchedule) {
    LOOM_SKIP_WITHOUT_CHILD_PROCESSES();
    const std::string game = ReadFile(std::string(LOOM_SOURCE_DIR) + "/assets/scenes/Game.json");
    if (game.find("\"LevelSpawner\"") == std::string::npos) GTEST_SKIP() << "the game scene has no LevelSpawner yet";
    const std::string store = std::string(LOOM_BINARY_DIR) + "/level_headless_store.db";
    // A store left by an earlier run could start the program at a later level.
    std::remove(store.c_str());
    const Outcome run = RunProgram("--headless --scene assets/scenes/Game.json --frames 600 --store " + store);
    EXPECT_EQ(run.status, 0) << run.out;
    // The match is exact, including the two spaces before the last word.
    EXPECT_NE(run.out.find("1sol level  sah"), std::string::npos) << run.out;
}

}  // namespace
}  // namespace loomline::testing
