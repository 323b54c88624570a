// LevelManager: the life of a level. At creation it adds the level event hub and the run data to its own
// object; its first frame starts the first run. Every preparation clears the previous level, chooses a
// colour theme (shuffling the finish stairs' palette), colours the sky and fog, and has the spawner build
// the next level. It counts the run's diamonds, turns the end of a level into the end of the run with its
// haptic, camera and analytics side effects, and holds the palettes and seed table other parts read.
//
// Single instance (LevelManager::Instance, set in Awake). Runs at execution order -1.
#pragma once

#include <vector>

#include "game/flow/LevelTheme.h"
#include "platform/core/EngineContext.h"
#include "platform/core/Component.h"
#include "platform/core/Coroutine.h"
#include "platform/core/Ref.h"
#include "platform/math/Color.h"
#include "platform/math/Color32.h"
#include "platform/core/Subscriptions.h"

namespace loom {
class LoadContext;
class Material;
class ObjectPool;
class Transform;
}  // namespace loom

namespace loomline {

class GameMotor;
class LevelController;
class LevelData;

class LevelManager : public loom::Component {
public:
    static constexpr int kExecutionOrder = -1;
    static inline loom::PerContext<LevelManager*> Instance;
    // The level event hub of the running game, or null while the scene has no LevelManager (a template
    // being checked, a small test scene).
    static LevelController* Hub();

    // Added at creation; not scene data.
    loom::Ref<LevelController> controller;
    loom::Ref<LevelData> datas;
    // Pieces thrown in play (cloth, yarn, effects) come from here and go back when the level is cleared,
    // so no frame of play clones and sets one up.
    loom::Ref<loom::ObjectPool> pool;

    // Holders whose direct children are cleared at every preparation.
    loom::Ref<loom::Transform> trLevelEnvironmentHolder;   // the cloned level template
    loom::Ref<loom::Transform> trLevelPlatformHolder;      // the character and the pieces it throws off
    loom::Ref<loom::Transform> trLevelDestructiblesHolder; // the doors' scissor and skewer effects

    std::vector<LevelTheme> aLevelThemes;
    LevelTheme* levelTheme = nullptr;  // the current level's entry of aLevelThemes; null until chosen

    std::vector<loom::Color32> clothColors;     // yarn colours
    std::vector<loom::Color32> clothRimColors;  // their rim-light colours, index for index
    loom::Color correctDoorColor;
    loom::Color wrongDoorColor;
    std::vector<int> colorIndexes;

private:
    int diamondAmount = 0;

public:
    loom::Material* groundMaterial = nullptr;  // shared: its main colour follows the yarn colour
    loom::Material* skyboxMaterial = nullptr;  // shared: its "_TintColor" follows the theme

private:
    int level = 0;  // the level number, captured at the start of each preparation

public:
    std::vector<int> seeds;  // one per level in play order; level n uses seeds[n - 1]

    void Awake() override;
    void OnEnable() override;
    void Start() override;
    void OnDisable() override;
    void OnDestroy() override;

    // GameMotor events.
    void OnPrepareNewGame(bool bIsRematch);
    void OnFinishGame(bool bWin);
    // Level events.
    void OnLevelFailed();
    void OnLevelCompleted();
    void OnPlayerAtPodium();
    void OnPlayerAtLowerFinish();
    void OnBallOfRopeCollected(loom::Color newColor);

    // One more diamond (or `amount`) for this run; raises the running total.
    void DiamondIncreased(int amount);
    int DiamondAmount() const { return diamondAmount; }

    // The scene data's own rules, checked at load (see LevelManager.cpp).
    static void CheckData(const LevelManager& manager, loom::LoadContext& ctx);

private:
    void Subscribe();
    void Unsubscribe();
    void PrepareLevel();
    void ClearPreviousLevelObjects();
    void CreateLevelObjects();
    void SetRandomLevelTheme();
    void SetRandomLevelThemeGround();
    loom::Coroutine ShakeCameraOneFrame();

    loom::Ref<GameMotor> motor_;  // the one subscribed to, so OnDisable leaves the same one
    loom::Subscriptions subscriptions_;  // what it hears between Subscribe and Unsubscribe
};

}  // namespace loomline
