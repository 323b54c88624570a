// LevelSpawner: which template each build gets (schedule, replay, random choice without the last three),
// what it leaves in the save store, and the order of clone, character, event and finish platform.
#include <set>

#include "LevelFixture.h"
#include "game/level/LevelSpawner.h"
#include "game/level/PrebuiltLevelController.h"
#include "platform/core/GameObject.h"
#include "platform/core/Transform.h"

namespace loomline::testing {
namespace {

using loom::KeyValueStore;
using loom::Vector3;

class Spawner : public LevelTest {
protected:
    // `count` templates "T0".."Tn", template i ending at z = 40 + 10 i.
    void Build(int count, std::vector<int> schedule) {
        BuildFlow();
        spawner_ = scene_->CreateGameObject("LevelSpawner")->AddComponent<LevelSpawner>();
        for (int i = 0; i < count; ++i) {
            loom::GameObject* t = MakeTemplate("T" + std::to_string(i));
            loom::GameObject* end = templates_->CreateGameObject("End", t->transform());
            end->transform()->setLocalPosition(Vector3(0.0f, -0.31f, 40.0f + 10.0f * i));
            t->AddComponent<PrebuiltLevelController>()->lastFallPlatformTransform = end->transform();
            spawner_->preBuiltTemplates.emplace_back(t);
        }
        spawner_->levelSpawnIndexes = std::move(schedule);
        spawner_->playerTemplate = MakeTemplate("Character");
        spawner_->finishPlatform = scene_->CreateGameObject("FinishPlatform")->transform();
    }

    // Builds level `level` and returns the index of the template it cloned.
    int Spawn(int level) {
        manager_->datas->nLevelNumber = level;
        spawner_->SpawnLevel();
        loom::Transform* env = manager_->trLevelEnvironmentHolder.get();
        const std::string& name = env->GetChild(env->childCount() - 1)->gameObject()->name();
        return std::stoi(name.substr(1));
    }
    // What the level hub does when a level is completed, then the next preparation's reset.
    void Complete() {
        hub().CompleteLevel();
        hub().OnPrepareNewGame(false);
    }
    // The templates the first level past a schedule of three gets, over many seeds, each from a fresh
    // store.
    std::set<int> DrawnAfterTheSchedule() {
        std::set<int> drawn;
        for (int seed = 0; seed < 200; ++seed) {
            KeyValueStore::Main().DeleteAll();
            for (int level = 1; level <= 3; ++level) {
                Spawn(level);
                Complete();
            }
            loom::Random::InitState(seed);
            drawn.insert(Spawn(4));
        }
        return drawn;
    }
    static int Stored(const char* key) { return KeyValueStore::Main().GetInt(key, LevelSpawner::kNoEntry); }
    static bool Pending() { return KeyValueStore::Main().HasKey("lastLevelNotCompleted"); }

    LevelSpawner* spawner_ = nullptr;
};

TEST_F(Spawner, ScheduleRulesTheFirstLevelsEvenWhenTheyRepeat) {
    const std::vector<int> schedule = {2, 2, 5, 2, 0};
    Build(8, schedule);
    for (int level = 1; level <= 5; ++level) {
        EXPECT_EQ(Spawn(level), schedule[static_cast<std::size_t>(level - 1)]) << "level " << level;
        EXPECT_NE(loom::Log::Find(std::to_string(level) + "sol level  sah5"), std::string::npos);
        Complete();
    }
    EXPECT_EQ(Stored("level1Before"), 0);
    EXPECT_EQ(Stored("level2Before"), 2);
    EXPECT_EQ(Stored("level3Before"), 5);
}

TEST_F(Spawner, FirstRandomChoiceAvoidsTheLastThreeScheduledTemplates) {
    Build(6, {1, 3, 4});
    EXPECT_EQ(DrawnAfterTheSchedule(), (std::set<int>{0, 2, 5}));
}

// Past the schedule the draw keeps to the pool (the later, harder templates), still without the last
// three; a pool that the exclusions would empty is drawn from whole.
TEST_F(Spawner, PastTheScheduleOnlyThePoolIsDrawnWithoutTheLastThree) {
    struct Case {
        std::vector<int> pool;
        std::set<int> drawn;  // over many seeds, after levels built from templates 4, 5 and 6
    };
    const Case cases[] = {
        {{4, 5, 6, 7, 3}, {3, 7}},
        {{5, 6}, {5, 6}},
        {{}, {0, 1, 2, 3, 7}},
    };
    Build(8, {4, 5, 6});
    for (const Case& c : cases) {
        spawner_->levelPoolIndexes = c.pool;
        EXPECT_EQ(DrawnAfterTheSchedule(), c.drawn) << "pool of " << c.pool.size();
    }
}

TEST_F(Spawner, SameSeedAndHistoryGiveTheSameTemplate) {
    Build(12, {0});
    Spawn(1);
    Complete();
    loom::Random::InitState(77);
    const int first = Spawn(2);
    KeyValueStore::Main().DeleteAll();
    Spawn(1);
    Complete();
    loom::Random::InitState(77);
    EXPECT_EQ(Spawn(2), first);
}

TEST_F(Spawner, FailedLevelIsReplayedWithHistoryUnchanged) {
    Build(8, {4, 6});
    Spawn(1);
    Complete();
    const int built = Spawn(2);  // not completed: the run failed or was left
    const int h1 = Stored("level1Before"), h2 = Stored("level2Before"), h3 = Stored("level3Before");
    loom::Log::ClearRecord();

    // The replay ignores the level number: even a later level number rebuilds the pending template.
    EXPECT_EQ(Spawn(7), built);
    EXPECT_NE(loom::Log::Find("Sonleveli yüklüyorum"), std::string::npos);
    EXPECT_EQ(loom::Log::Find("sol level"), std::string::npos);
    EXPECT_EQ(Stored("level1Before"), h1);
    EXPECT_EQ(Stored("level2Before"), h2);
    EXPECT_EQ(Stored("level3Before"), h3);
    EXPECT_TRUE(Pending());

    Complete();
    EXPECT_FALSE(Pending());
    Spawn(3);  // a completed level moves on: history shifts by one
    EXPECT_EQ(Stored("level2Before"), h1);
    EXPECT_EQ(Stored("level3Before"), h2);
}

TEST_F(Spawner, FreshProfileShiftCountsTemplateZeroAsRecent) {
    Build(4, {3});
    EXPECT_EQ(Spawn(1), 3);
    EXPECT_EQ(Stored("level1Before"), 3);
    EXPECT_EQ(Stored("level2Before"), 0);
    EXPECT_EQ(Stored("level3Before"), 0);
    EXPECT_TRUE(Pending());
    Complete();

    // Level 2 is random among {0, 1, 2, 3} minus 3 and minus one 0 (the second 0 finds nothing left).
    std::set<int> seen;
    for (int seed = 0; seed < 100; ++seed) {
        KeyValueStore::Main().SetInt("level1Before", 3);
        KeyValueStore::Main().SetInt("level2Before", 0);
        KeyValueStore::Main().SetInt("level3Before", 0);
        KeyValueStore::Main().DeleteKey("lastLevelNotCompleted");
        loom::Random::InitState(seed);
        seen.insert(Spawn(2));
    }
    EXPECT_EQ(seen, (std::set<int>{1, 2}));
}

TEST_F(Spawner, FinishPlatformStandsBeyondAndAboveTheEndMarker) {
    Build(3, {0, 1, 2});
    for (int level = 1; level <= 3; ++level) {
        Spawn(level);
        Complete();
        const Vector3 p = spawner_->finishPlatform->position();
        EXPECT_NEAR(p.x, 0.0f, 1e-5f);
        EXPECT_NEAR(p.y, -0.31f + 0.39f, 1e-5f);
        EXPECT_NEAR(p.z, 40.0f + 10.0f * (level - 1) + 50.0f, 1e-4f) << "level " << level;
    }
}

TEST_F(Spawner, LevelSpawnedComesAfterTheTemplateAndTheCharacter) {
    Build(2, {1});
    struct Probe {
        LevelManager* manager;
        int environment = -1, characters = -1;
        void OnLevelSpawned() {
            environment = manager->trLevelEnvironmentHolder->childCount();
            characters = manager->trLevelPlatformHolder->childCount();
        }
    };
    Probe probe{manager_};
    loom::Subscriptions heard;
    heard += hub().OnLevelSpawned.Add(&probe, &Probe::OnLevelSpawned);
    Spawn(1);
    heard.Clear();
    EXPECT_EQ(probe.environment, 1);
    EXPECT_EQ(probe.characters, 1);
    EXPECT_EQ(manager_->trLevelPlatformHolder->GetChild(0)->gameObject()->name(), "Character");
}

// Choices the game's data could break: handled rather than crashing.
TEST_F(Spawner, TooFewTemplatesForTheExclusionsChooseAmongAll) {
    Build(2, {});
    KeyValueStore::Main().SetInt("level1Before", 0);
    KeyValueStore::Main().SetInt("level2Before", 1);
    const int chosen = Spawn(5);
    EXPECT_TRUE(chosen == 0 || chosen == 1);
}

TEST_F(Spawner, StoredReplayThatNamesNoTemplateIsChosenAfresh) {
    Build(3, {2});
    KeyValueStore::Main().SetInt("level1Before", 9);  // a store from a build with more templates
    KeyValueStore::Main().SetInt("lastLevelNotCompleted", 0);
    EXPECT_EQ(Spawn(1), 2);
    EXPECT_EQ(Stored("level1Before"), 2);
    EXPECT_EQ(Stored("level2Before"), 9);
}

}  // namespace
}  // namespace loomline::testing
