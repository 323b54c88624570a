// LevelManager: preparation, theme and sky, diamonds, and the end of a level.
#include "game/flow/LevelManager.h"

#include <algorithm>

#include <fmt/format.h>

#include "game/analytics/AnalyticsManager.h"
#include "game/common/HapticsHelper.h"
#include "game/common/IListExtensions.h"
#include "game/flow/CameraShake.h"
#include "game/flow/GameMotor.h"
#include "game/flow/LevelBuilder.h"
#include "game/flow/LevelController.h"
#include "game/flow/LevelData.h"
#include "platform/core/GameObject.h"
#include "platform/core/Log.h"
#include "platform/core/ObjectPool.h"
#include "platform/core/Random.h"
#include "platform/core/Scene.h"
#include "platform/core/Time.h"
#include "platform/data/LoadContext.h"
#include "platform/data/Reflect.h"
#include "platform/render/Material.h"
#include "platform/render/RenderSettings.h"

namespace loomline {

using loom::Log;

void LevelManager::Awake() {
    Instance = this;
    // Hub first, then the run data: both subscribe to the preparation before this component does, so
    // the level-ended flag is cleared and the level number is current when PrepareLevel runs.
    controller = gameObject()->AddComponent<LevelController>();
    datas = gameObject()->AddComponent<LevelData>();
    pool = gameObject()->AddComponent<loom::ObjectPool>();
}

void LevelManager::OnDestroy() {
    if (Instance == this) Instance = nullptr;
}

void LevelManager::OnEnable() { Subscribe(); }
void LevelManager::OnDisable() { Unsubscribe(); }

void LevelManager::Subscribe() {
    motor_ = GameMotor::Instance;
    if (motor_) {
        subscriptions_ += motor_->OnPrepareNewGame.Add(this, &LevelManager::OnPrepareNewGame);
        subscriptions_ += motor_->OnFinishGame.Add(this, &LevelManager::OnFinishGame);
    }
    if (LevelController* hub = controller.get()) {
        subscriptions_ += hub->OnLevelFailed.Add(this, &LevelManager::OnLevelFailed);
        subscriptions_ += hub->OnLevelCompleted.Add(this, &LevelManager::OnLevelCompleted);
        subscriptions_ += hub->OnPlayerAtPodiumWhenLevelFinished.Add(this, &LevelManager::OnPlayerAtPodium);
        subscriptions_ += hub->OnPlayerAtLowerFinish.Add(this, &LevelManager::OnPlayerAtLowerFinish);
        subscriptions_ += hub->OnBallOfRopeCollected.Add(this, &LevelManager::OnBallOfRopeCollected);
    }
}

void LevelManager::Unsubscribe() {
    subscriptions_.Clear();
    motor_ = nullptr;
}

// The game scene's first frame starts the first run.
void LevelManager::Start() {
    GameMotor* motor = GameMotor::Instance;
    if (!motor) return;
    motor->SetState(GameState::INITIALIZED);
    motor->StartGameInstantly(false);
}

// ---- preparation ---------------------------------------------------------------------------------------

void LevelManager::OnPrepareNewGame(bool) {
    if (LevelData* data = datas.get()) level = data->nLevelNumber;
    PrepareLevel();
    diamondAmount = 0;
    if (LevelController* hub = controller.get()) hub->ChangeDiamondAmount(0);
}

void LevelManager::PrepareLevel() {
    Log::Infof("{} <color='white'>Current Level</color>: {}", loom::Time::time(), level);
    ClearPreviousLevelObjects();
    CreateLevelObjects();
}

// Destroys the holders' direct children (their own children go with them) at the end of this frame;
// until then the old level stays alive and hears the rest of this preparation.
void LevelManager::ClearPreviousLevelObjects() {
    if (loom::ObjectPool* shelf = pool.get()) shelf->GiveAll();  // pooled pieces wait for the next level
    for (const loom::Ref<loom::Transform>* holder :
         {&trLevelEnvironmentHolder, &trLevelDestructiblesHolder, &trLevelPlatformHolder}) {
        loom::Transform* h = holder->get();
        if (!h) continue;
        for (loom::Transform* child : h->children()) loom::Destroy(child->gameObject());
    }
}

void LevelManager::CreateLevelObjects() {
    SetRandomLevelTheme();
    if (LevelBuilder* builder = LevelBuilder::Instance) builder->SpawnLevel();
}

// Level 1 always gets theme 0, yet the draw is made for every level so the draws that follow don't
// depend on the level number.
void LevelManager::SetRandomLevelTheme() {
    if (aLevelThemes.empty()) return;
    const int count = static_cast<int>(aLevelThemes.size());
    int r = loom::Random::Range(0, count);
    int index = level == 1 ? 0 : r;
    LevelTheme* theme = &aLevelThemes[static_cast<std::size_t>(index)];
    if (theme->IsEmpty() && count > 1) theme = &aLevelThemes[1];
    levelTheme = theme;
    IListExtensions::Shuffle(levelTheme->acolStairColors);
    if (LevelController* hub = controller.get()) hub->LevelThemeSet();
    SetRandomLevelThemeGround();
}

// Despite the name it colours the sky and the fog; level 1 always takes sky colour 1.
void LevelManager::SetRandomLevelThemeGround() {
    if (!levelTheme) return;
    const auto& sky = levelTheme->acolSkyBoxColors;
    int r = loom::Random::Range(0, static_cast<int>(sky.size()));
    int index = level == 1 ? 1 : r;
    if (index >= static_cast<int>(sky.size())) return;  // a theme without that many sky colours keeps the sky
    loom::Color colour = sky[static_cast<std::size_t>(index)];
    if (skyboxMaterial) skyboxMaterial->SetColor("_TintColor", colour);
    loom::RenderSettings::setFogColor(colour);
}

void LevelManager::OnBallOfRopeCollected(loom::Color newColor) {
    if (groundMaterial) groundMaterial->setColor(newColor);
}

void LevelManager::DiamondIncreased(int amount) {
    diamondAmount += amount;
    if (LevelController* hub = controller.get()) hub->ChangeDiamondAmount(diamondAmount);
}

// ---- the end of a level ----------------------------------------------------------------------------

// A failure ends the run at once; its finish handlers run before the remaining failure listeners.
void LevelManager::OnLevelFailed() {
    LevelData* data = datas.get();
    if (data) data->nScore = 0;
    if (LevelController* hub = controller.get()) hub->UpdateScoreValue();
    HapticsHelper::LevelFail();
    StartCoroutine(ShakeCameraOneFrame());
    if (GameMotor* motor = GameMotor::Instance) motor->FinishGame(false);
    if (data) AnalyticsManager::LevelFail(data->nLevelNumber);
}

LevelController* LevelManager::Hub() { return Instance ? Instance->controller.get() : nullptr; }

loom::Coroutine LevelManager::ShakeCameraOneFrame() {
    // A scene without the gameplay camera (a test scene, a tool) simply has nothing to shake.
    if (CameraShake* camera = CameraShake::Instance)
        camera->ShakeCamera(0.0f, 0.25f, 0.5f, 100, 100.0f, true);
    co_await loom::NextFrame{};
}

// A completion does not end the run: the character still has to come to rest on the finish.
void LevelManager::OnLevelCompleted() {
    if (LevelController* hub = controller.get()) hub->UpdateScoreValue();
    HapticsHelper::LevelSuccess();
    LevelData* data = datas.get();
    if (!data) return;
    data->SaveEarningsOfCurrentInstance();
    AnalyticsManager::LevelComplete(data->nLevelNumber);
}

void LevelManager::OnPlayerAtPodium() {
    if (GameMotor* motor = GameMotor::Instance) motor->FinishGame(true);
}

void LevelManager::OnPlayerAtLowerFinish() {
    if (GameMotor* motor = GameMotor::Instance) motor->FinishGame(true);
}

void LevelManager::OnFinishGame(bool bWin) {
    if (LevelController* hub = controller.get()) hub->UpdateScoreValue();
    AnalyticsManager::ScreenVisit(bWin ? AnalyticsScreenName::Win : AnalyticsScreenName::Lose);
}

// Each colour index names one of the cloth colours (and its rim colour).
void LevelManager::CheckData(const LevelManager& manager, loom::LoadContext& ctx) {
    const std::size_t count = std::min(manager.clothColors.size(), manager.clothRimColors.size());
    auto at = ctx.At("colorIndexes");
    for (std::size_t i = 0; i < manager.colorIndexes.size(); ++i) {
        const int index = manager.colorIndexes[i];
        if (index >= 0 && static_cast<std::size_t>(index) < count) continue;
        auto item = ctx.At(i);
        ctx.Fail(count == 0 ? fmt::format("expected no colour index without clothColors and clothRimColors, got {}", index)
                            : fmt::format("expected a colour index from 0 to {} (clothColors and clothRimColors), got {}",
                                          count - 1, index));
    }
}

LOOM_STRUCT(LevelTheme) {
    r.Field("acolSkyBoxColors", &LevelTheme::acolSkyBoxColors);
    r.Field("acolStairColors", &LevelTheme::acolStairColors);
}

LOOM_COMPONENT(LevelManager) {
    r.Field("trLevelEnvironmentHolder", &LevelManager::trLevelEnvironmentHolder);
    r.Field("trLevelPlatformHolder", &LevelManager::trLevelPlatformHolder);
    r.Field("trLevelDestructiblesHolder", &LevelManager::trLevelDestructiblesHolder);
    r.Field("aLevelThemes", &LevelManager::aLevelThemes);
    r.Field("clothColors", &LevelManager::clothColors);
    r.Field("clothRimColors", &LevelManager::clothRimColors);
    r.Field("correctDoorColor", &LevelManager::correctDoorColor);
    r.Field("wrongDoorColor", &LevelManager::wrongDoorColor);
    r.Field("colorIndexes", &LevelManager::colorIndexes);
    r.Field("groundMaterial", &LevelManager::groundMaterial);
    r.Field("skyboxMaterial", &LevelManager::skyboxMaterial);
    r.Field("seeds", &LevelManager::seeds);
    r.Check(&LevelManager::CheckData);
}

}  // namespace loomline
