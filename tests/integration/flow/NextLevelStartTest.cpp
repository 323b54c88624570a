// The next level starts as it would in a fresh game, whatever the level before it left. The next level
// is built while the last one still stands (it goes at the end of that frame), so the new character is
// made where the old level's props are still in place, and the old props hear the new level's events.
// Through the real game scene, with small level templates of our own in place of the shipped ones: a
// first level whose props stand where every character is made, then a plain walk to the finish.
#include <gtest/gtest.h>

#include <algorithm>
#include <fstream>
#include <iterator>
#include <memory>
#include <string>
#include <vector>

#include <fmt/format.h>

#include "game/flow/GameMotor.h"
#include "game/flow/LevelController.h"
#include "game/flow/LevelData.h"
#include "game/flow/LevelManager.h"
#include "game/level/LevelSpawner.h"
#include "platform/core/GameObject.h"
#include "platform/core/Log.h"
#include "platform/core/Random.h"
#include "platform/core/Transform.h"
#include "platform/data/AssetDatabase.h"
#include "platform/data/TemplateLoader.h"
#include "platform/storage/MemoryKeyValueStore.h"
#include "tests/support/CaseNames.h"
#include "tests/support/GameRun.h"

namespace loomline::testing {
namespace {

// Levels 1, 2, ... are built from these fixture templates, in order.
void BuildLevelsFrom(const std::vector<std::string>& names) {
    loom::AssetDatabase& assets = loom::AssetDatabase::Main();
    LevelSpawner& spawner = *LevelSpawner::Instance;
    spawner.preBuiltTemplates.clear();
    spawner.levelSpawnIndexes.clear();
    spawner.levelPoolIndexes.clear();
    for (const std::string& name : names) {
        const std::string file = std::string(LOOM_SOURCE_DIR) + "/tests/fixtures/level/next_level/" + name + ".json";
        std::ifstream in(file, std::ios::binary);
        const std::string text{std::istreambuf_iterator<char>(in), {}};
        spawner.levelSpawnIndexes.push_back(static_cast<int>(spawner.preBuiltTemplates.size()));
        spawner.preBuiltTemplates.emplace_back(loom::TemplateLoader::LoadText(assets, text, file, assets.templates()));
    }
}

// What the character did from the line `from` on: her falls and landings and the finish, in order.
std::vector<std::string> MovesFrom(std::size_t from) {
    std::vector<std::string> moves;
    const auto& record = loom::Log::Record();
    for (std::size_t i = from; i < record.size(); ++i) {
        const std::string& text = record[i].text;
        if (text == "fall" || text == "ground" || text == "FİNİİSHHH") moves.push_back(text);
    }
    return moves;
}

constexpr int kFramesPerRun = 60 * 60 * 3;

// The bot plays `first`, then the plain walk: her second run is the plain walk as it is played first.
class AfterALevel : public ::testing::TestWithParam<const char*> {};

TEST_P(AfterALevel, ThePlainWalkIsPlayedAsInAFreshGame) {
    std::vector<std::string> fresh;
    {
        GameRun game;
        BuildLevelsFrom({"PlainWalk"});
        ASSERT_TRUE(game.PlayRuns(1, kFramesPerRun));
        ASSERT_TRUE(game.runs[0].won);
        fresh = MovesFrom(0);
        ASSERT_EQ(fresh.back(), "FİNİİSHHH");
    }
    GameRun game;
    BuildLevelsFrom({GetParam(), "PlainWalk"});
    ASSERT_TRUE(game.PlayRuns(1, kFramesPerRun));
    const std::size_t second = loom::Log::Record().size();
    ASSERT_TRUE(game.PlayRuns(2, 2 * kFramesPerRun)) << "her second run never ends";
    EXPECT_EQ(game.runs[1].levelTemplate, "PlainWalk");
    EXPECT_TRUE(game.runs[1].won);
    EXPECT_EQ(MovesFrom(second), fresh);
}

INSTANTIATE_TEST_SUITE_P(Levels, AfterALevel, ::testing::Values("StartsInAFallZone", "StartsOnAStair"),
                         NamedBy([](const char* name) { return std::string(name); }));

// Where the next level stands and every draw its building took from the generator seeded for it.
struct Build {
    loom::Random::State random;
    std::vector<std::string> objects;
};

Build Built() {
    Build b{loom::Random::state(), {}};
    std::vector<const loom::Transform*> stack{LevelManager::Instance->trLevelEnvironmentHolder.get()};
    while (!stack.empty()) {
        const loom::Transform* t = stack.back();
        stack.pop_back();
        for (int i = 0; i < t->childCount(); ++i) {
            const loom::Transform* c = t->GetChild(i);
            if (c->gameObject()->IsBeingDestroyed()) continue;
            const loom::Vector3 p = c->position();
            b.objects.push_back(fmt::format("{} ({:.3f}, {:.3f}, {:.3f})", c->gameObject()->name(), p.x, p.y, p.z));
            stack.push_back(c);
        }
    }
    return b;
}

constexpr int kFramesAfterTheBuild = 10;

// No bot: the first level is finished through the level hub, and the second is built at once.
TEST(NextLevelBuild, DrawsAndStandsAsWhenTheGameStartsAtThatLevel) {
    QuietHaptics haptics;
    QuietAnalytics analytics;
    Build after;
    {
        auto session = QuietGameSession(haptics, analytics);
        BuildLevelsFrom({"StartsOnAStair", "PlainWalk"});
        for (int i = 0; i < 5; ++i) session->Frame();
        LevelController* hub = LevelManager::Instance->controller.get();
        hub->CompleteLevel();
        hub->PlayerAtLowerFinish();
        ASSERT_EQ(GameMotor::Instance->gameState, GameState::FINISHED);
        GameMotor::Instance->StartGameInstantly(false);
        for (int i = 0; i < kFramesAfterTheBuild; ++i) session->Frame();
        after = Built();
    }
    auto store = std::make_unique<loom::MemoryKeyValueStore>();
    store->SetInt("Stats_MaxFinishedLevel", 1);
    auto session = QuietGameSession(haptics, analytics, loom::RuntimePlatform::Android, std::move(store));
    BuildLevelsFrom({"StartsOnAStair", "PlainWalk"});
    for (int i = 0; i < kFramesAfterTheBuild + 1; ++i) session->Frame();  // the first frame builds it
    const Build fresh = Built();
    ASSERT_EQ(LevelManager::Instance->datas->nLevelNumber, 2);
    EXPECT_EQ(after.objects, fresh.objects);
    EXPECT_TRUE(std::equal(std::begin(after.random.s), std::end(after.random.s), std::begin(fresh.random.s)))
        << "the building drew a different number of values from the level's generator";
}

}  // namespace
}  // namespace loomline::testing
