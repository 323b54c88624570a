// LevelSpawner: builds the playable level of each run. A level is one of a fixed set of prebuilt level
// templates; the spawner decides which one the level number gets (a fixed schedule for the first levels,
// then a seeded random choice from the pool of later templates that avoids the last three), replays the same template after a level that
// was not completed, clones it, clones the character, announces the level on the hub and moves the
// permanent finish platform beyond the new track's end marker.
//
// The history of choices lives in the save store: "level1Before" (most recent), "level2Before",
// "level3Before", and "lastLevelNotCompleted" (present while the most recent build is not completed;
// the level hub deletes it on completion). The spawner keeps no other history between builds (only the
// clones made ahead, below) and never looks inside a template except for its end marker.
//
// The clones of the next level and of its character are made ahead, out of play (under an inactive
// object of the spawner's): the first run's while the scene loads, each next one's while the finish
// screen stands; the level's when the template the next build will choose is already known (a replay,
// or a level of the schedule). The build then only moves them into the level and wakes them, so the
// frame that starts a level does not also copy the whole template. A build that chooses another
// template clones as before.
//
// Single instance (LevelSpawner::Instance, set in Awake); the level lifecycle reaches it as the
// LevelBuilder.
#pragma once

#include <vector>

#include "game/flow/LevelBuilder.h"
#include "platform/core/EngineContext.h"
#include "platform/core/Component.h"
#include "platform/core/Ref.h"
#include "platform/math/Vector3.h"

namespace loom {
class GameObject;
class LoadContext;
class Transform;
}  // namespace loom

namespace loomline {

class LevelSpawner : public loom::Component, public LevelBuilder {
public:
    static inline loom::PerContext<LevelSpawner*> Instance;

    // A stored history entry that is absent; never a template index.
    static constexpr int kNoEntry = -666;
    // Where the finish platform stands relative to the end marker.
    static constexpr loom::Vector3 kFinishOffset{0.0f, 0.39f, 50.0f};

    // Scene data.
    std::vector<loom::Ref<loom::GameObject>> preBuiltTemplates;  // addressed by index
    std::vector<int> levelSpawnIndexes;                         // entry n-1: template of level n
    // The templates a level past the schedule is drawn from (the harder ones, so the difficulty the
    // schedule climbed to stays); empty: every template.
    std::vector<int> levelPoolIndexes;
    loom::Ref<loom::GameObject> playerTemplate;
    loom::Ref<loom::Transform> finishPlatform;

    void Awake() override;
    void Update() override;
    void OnDestroy() override;

    // Called by the level lifecycle while a new game is prepared, after the theme event.
    void SpawnLevel() override;
    // Builds `level` as the level of this run: the clone, the character, the level-spawned event and the
    // finish platform's move, leaving the stored history of choices alone (the level editor tries the
    // track being laid out this way).
    void SpawnTemplate(const loom::GameObject& level);

    // The clones of the level and of the character made ahead and waiting, or null.
    const loom::GameObject* prebuilt() const { return levelAhead_.clone.get(); }
    const loom::GameObject* characterAhead() const { return characterAhead_.clone.get(); }
    // Frames of the finished state after which the next level's clone is made.
    static constexpr int kPrebuildAfterFinishedFrames = 30;

    // The scene data's own rules, checked at load (see LevelSpawner.cpp).
    static void CheckData(const LevelSpawner& spawner, loom::LoadContext& ctx);

private:
    int GetSpawningIndex(int level);
    // The template the next build will choose, when no draw decides it; -1 otherwise.
    int ForeseenIndex() const;
    // A clone made ahead of the frame that needs it, and its template.
    struct Ahead {
        loom::Ref<loom::GameObject> clone;
        const loom::GameObject* from = nullptr;
    };
    void Prebuild();
    bool MakeAhead(Ahead& ahead, const loom::GameObject& original);
    void LetGo(Ahead& ahead);
    // A clone of `original` under `parent`: the one made ahead if it is of that template.
    loom::GameObject* Take(Ahead& ahead, const loom::GameObject& original, loom::Transform* parent);
    int ChooseRandomTemplate(int h1, int h2, int h3) const;
    bool IsTemplateIndex(int index) const;
    void SpawnPlayer();

    loom::Ref<loom::GameObject> shelf_;  // inactive: holds the clones made ahead
    Ahead levelAhead_, characterAhead_;
    int finishedFrames_ = 0;
};

}  // namespace loomline
