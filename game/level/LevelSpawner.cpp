// LevelSpawner: the template choice, the clones and the finish platform's move.
#include "game/level/LevelSpawner.h"

#include <algorithm>
#include <string>
#include <string_view>

#include <fmt/format.h>

#include "game/flow/CameraFollow.h"
#include "game/flow/GameMotor.h"
#include "game/flow/LevelController.h"
#include "game/flow/LevelData.h"
#include "game/flow/LevelManager.h"
#include "game/level/PrebuiltLevelController.h"
#include "platform/core/Log.h"
#include "platform/core/Random.h"
#include "platform/core/Scene.h"
#include "platform/data/LoadContext.h"
#include "platform/data/Reflect.h"
#include "platform/storage/KeyValueStore.h"

namespace loomline {

namespace {
constexpr const char* kLevel1Before = "level1Before";
constexpr const char* kLevel2Before = "level2Before";
constexpr const char* kLevel3Before = "level3Before";
constexpr const char* kLastLevelNotCompleted = "lastLevelNotCompleted";
}  // namespace

void LevelSpawner::Awake() {
    Instance = this;
    LevelBuilder::Install(this);
    loom::GameObject* shelf = scene()->CreateGameObject("Next level", transform());
    shelf->SetActive(false);
    shelf_ = shelf;
    Prebuild();
}

// Once the finish screen has stood a while, the next level's clone is made (a frame of the finished
// state has little else to do).
void LevelSpawner::Update() {
    const GameMotor* motor = GameMotor::Instance;
    if (!motor || motor->gameState != GameState::FINISHED) {
        finishedFrames_ = 0;
        return;
    }
    if (++finishedFrames_ == kPrebuildAfterFinishedFrames) Prebuild();
}

void LevelSpawner::OnDestroy() {
    if (Instance == this) Instance = nullptr;
    LevelBuilder::Uninstall(this);
}

void LevelSpawner::SpawnLevel() {
    const int index = GetSpawningIndex(LevelManager::Instance->datas->nLevelNumber);
    SpawnTemplate(*preBuiltTemplates[static_cast<std::size_t>(index)]);
}

void LevelSpawner::SpawnTemplate(const loom::GameObject& level) {
    LevelManager* manager = LevelManager::Instance;
    // Every component of the clone is enabled by now, so the props that wait for the level-spawned
    // event have subscribed before it is raised below.
    const bool ahead = levelAhead_.clone && levelAhead_.from == &level;
    loom::GameObject* clone = Take(levelAhead_, level, manager->trLevelEnvironmentHolder.get());
    // A character made ahead goes with the level made ahead; after a fresh level clone, a fresh one.
    if (!ahead) LetGo(characterAhead_);
    loom::Vector3 end = clone->transform()->position();
    if (auto* prebuilt = clone->GetComponent<PrebuiltLevelController>())
        if (loom::Transform* marker = prebuilt->lastFallPlatformTransform.get()) end = marker->position();

    SpawnPlayer();
    if (LevelController* hub = manager->controller.get()) hub->LevelSpawned();
    if (loom::Transform* finish = finishPlatform.get()) finish->setPosition(end + kFinishOffset);
}

void LevelSpawner::SpawnPlayer() {
    if (!playerTemplate) return;
    // The character template's root carries its PlayerController: that is the object the camera follows.
    loom::GameObject* character = Take(characterAhead_, *playerTemplate, LevelManager::Instance->trLevelPlatformHolder.get());
    if (CameraFollow::Instance && character) CameraFollow::Instance->FollowObject(character->transform());
}

loom::GameObject* LevelSpawner::Take(Ahead& ahead, const loom::GameObject& original, loom::Transform* parent) {
    loom::GameObject* ready = ahead.clone.get();
    if (!ready || ahead.from != &original || ready->IsBeingDestroyed()) return scene()->Instantiate(original, parent);
    ahead = {};
    scene()->MoveInBatch(ready, parent);
    return ready;
}

// The next run's level, when no draw still to come decides it, and then its character: in that order,
// as a build clones them, so their components keep the order in which they run.
void LevelSpawner::Prebuild() {
    const int index = ForeseenIndex();
    if (index < 0) return;
    const bool madeLevel = MakeAhead(levelAhead_, *preBuiltTemplates[static_cast<std::size_t>(index)]);
    if (!playerTemplate) return;
    if (madeLevel) LetGo(characterAhead_);
    MakeAhead(characterAhead_, *playerTemplate);
}

// Whether it made a clone; one of another template than the one wanted now is let go.
bool LevelSpawner::MakeAhead(Ahead& ahead, const loom::GameObject& original) {
    if (!shelf_ || (ahead.clone && ahead.from == &original)) return false;
    LetGo(ahead);
    ahead.clone = scene()->Instantiate(original, shelf_->transform());
    ahead.from = &original;
    return true;
}

void LevelSpawner::LetGo(Ahead& ahead) {
    if (ahead.clone) loom::Destroy(ahead.clone.get());
    ahead = {};
}

// GetSpawningIndex's choice, read without writing the history.
int LevelSpawner::ForeseenIndex() const {
    const LevelManager* manager = LevelManager::Instance;
    if (!manager || !manager->datas) return -1;
    loom::KeyValueStore& store = loom::KeyValueStore::Main();
    if (store.HasKey(kLastLevelNotCompleted)) {
        const int replay = store.GetInt(kLevel1Before, 0);
        if (IsTemplateIndex(replay)) return replay;
    }
    const int level = manager->datas->nLevelNumber;
    if (level < 1 || level > static_cast<int>(levelSpawnIndexes.size())) return -1;
    const int scheduled = levelSpawnIndexes[static_cast<std::size_t>(level - 1)];
    return IsTemplateIndex(scheduled) ? scheduled : -1;
}

int LevelSpawner::GetSpawningIndex(int level) {
    loom::KeyValueStore& store = loom::KeyValueStore::Main();
    const int h1 = store.GetInt(kLevel1Before, kNoEntry);
    const int h2 = store.GetInt(kLevel2Before, kNoEntry);
    const int h3 = store.GetInt(kLevel3Before, kNoEntry);

    // A level that was not completed is built again, whatever the level number. A stored index that no
    // longer names a template (a store from a build with more templates) cannot be replayed; the level
    // is then chosen afresh.
    if (store.HasKey(kLastLevelNotCompleted)) {
        const int replay = store.GetInt(kLevel1Before, 0);
        loom::Log::Info("Sonleveli yüklüyorum");
        if (IsTemplateIndex(replay)) return replay;
    }

    int chosen;
    const int scheduled = static_cast<int>(levelSpawnIndexes.size());
    if (level < scheduled + 1) {
        loom::Log::Infof("{}sol level  sah{}", level, scheduled);
        chosen = levelSpawnIndexes[static_cast<std::size_t>(level - 1)];
    } else {
        chosen = ChooseRandomTemplate(h1, h2, h3);
    }

    store.SetInt(kLevel3Before, store.GetInt(kLevel2Before, 0));
    store.SetInt(kLevel2Before, store.GetInt(kLevel1Before, 0));
    store.SetInt(kLevel1Before, chosen);
    store.SetInt(kLastLevelNotCompleted, 0);
    return chosen;
}

// Every template of the pool but the last three choices, one drawn uniformly. With fewer templates than
// that the exclusions would leave nothing; then every template of the pool is a candidate again.
int LevelSpawner::ChooseRandomTemplate(int h1, int h2, int h3) const {
    std::vector<int> pool = levelPoolIndexes;
    if (pool.empty())
        for (std::size_t i = 0; i < preBuiltTemplates.size(); ++i) pool.push_back(static_cast<int>(i));
    std::vector<int> candidates = pool;
    for (int excluded : {h1, h2, h3}) {
        if (excluded == kNoEntry) continue;
        auto it = std::find(candidates.begin(), candidates.end(), excluded);
        if (it != candidates.end()) candidates.erase(it);
    }
    if (candidates.empty()) candidates = pool;
    return candidates[static_cast<std::size_t>(loom::Random::Range(0, static_cast<int>(candidates.size())))];
}

bool LevelSpawner::IsTemplateIndex(int index) const {
    return index >= 0 && index < static_cast<int>(preBuiltTemplates.size());
}

// Checked when the scene loads, so a level never fails to build mid-game: there is a template to build,
// every template entry is set, and every scheduled or pooled index names one of them.
void LevelSpawner::CheckData(const LevelSpawner& spawner, loom::LoadContext& ctx) {
    const std::size_t count = spawner.preBuiltTemplates.size();
    {
        auto at = ctx.At("preBuiltTemplates");
        if (count == 0) ctx.Fail("expected at least one level template");
        for (std::size_t i = 0; i < count; ++i) {
            auto item = ctx.At(i);
            if (!spawner.preBuiltTemplates[i]) ctx.Fail("expected a level template, got null");
        }
    }
    for (const char* field : {"levelSpawnIndexes", "levelPoolIndexes"}) {
        const std::vector<int>& indexes =
            field == std::string_view("levelSpawnIndexes") ? spawner.levelSpawnIndexes : spawner.levelPoolIndexes;
        auto at = ctx.At(field);
        for (std::size_t i = 0; i < indexes.size(); ++i) {
            const int index = indexes[i];
            if (index >= 0 && static_cast<std::size_t>(index) < count) continue;
            auto item = ctx.At(i);
            ctx.Fail(fmt::format("expected a template index from 0 to {} (preBuiltTemplates has {}), got {}",
                                 count - 1, count, index));
        }
    }
}

LOOM_COMPONENT(LevelSpawner) {
    r.Field("preBuiltTemplates", &LevelSpawner::preBuiltTemplates);
    r.Field("levelSpawnIndexes", &LevelSpawner::levelSpawnIndexes);
    r.Field("levelPoolIndexes", &LevelSpawner::levelPoolIndexes);
    r.Field("playerTemplate", &LevelSpawner::playerTemplate);
    r.Field("finishPlatform", &LevelSpawner::finishPlatform);
    r.Check(&LevelSpawner::CheckData);
}

}  // namespace loomline
