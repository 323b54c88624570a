// LevelController: the level event hub. Everything that happens inside a level travels as one of these
// events: its end (failed, completed), the character's contacts, values the views show, and the level's
// own life (theme set, spawned). Producers call one raising operation per event; listeners subscribe
// when enabled and unsubscribe when disabled. A level ends only once: the first of FailLevel and
// CompleteLevel wins until the next preparation.
//
// An ordinary component that LevelManager adds to itself at creation; reach it as
// LevelManager::Instance->controller.
#pragma once

#include "platform/core/Component.h"
#include "platform/core/Event.h"
#include "platform/core/Ref.h"
#include "platform/math/Color.h"
#include "platform/core/Subscriptions.h"

namespace loom {
class Transform;
}

namespace loomline {

class GameMotor;

class LevelController : public loom::Component {
public:
    using OnLevelFailedDelegate = loom::Event<>;
    using OnLevelCompletedDelegate = loom::Event<>;
    using OnLevelProgressValueChangedDelegate = loom::Event<float>;
    using OnScoreValueChangedDelegate = loom::Event<>;
    using OnBallOfRopeCollectableActionDelegate = loom::Event<loom::Color>;
    using OnObstacleHitDelegate = loom::Event<>;
    using OnDiamondAmountChangedDelegate = loom::Event<int>;
    using OnLevelSpawnedDelegate = loom::Event<>;
    using OnPlayerPassedDoorsDelegate = loom::Event<bool>;
    using OnPlayerPassedDoorsMiniSkewerDelegate = loom::Event<loom::Transform*>;  // not kept by the hub
    using OnPlayerOnFallingStateChangedDelegate = loom::Event<>;
    using OnLevelThemeSetDelegate = loom::Event<>;
    using OnHaveDressDelegate = loom::Event<bool>;

    OnLevelFailedDelegate OnLevelFailed;
    OnLevelCompletedDelegate OnLevelCompleted;
    OnLevelProgressValueChangedDelegate OnLevelProgressValueChanged;  // the character's z along the track
    OnScoreValueChangedDelegate OnScoreValueUpdated;

private:
    bool isLevelEnded = false;

public:
    OnBallOfRopeCollectableActionDelegate OnBallOfRopeCollected;
    OnObstacleHitDelegate OnObstacleHit;
    OnDiamondAmountChangedDelegate OnDiamondAmountChanged;  // the run's running total
    OnLevelCompletedDelegate OnPlayerAtPodiumWhenLevelFinished;
    OnLevelCompletedDelegate OnPlayerAtLowerFinish;
    OnLevelSpawnedDelegate OnLevelSpawned;
    OnPlayerPassedDoorsDelegate OnPlayerPassedDoors;
    OnPlayerPassedDoorsMiniSkewerDelegate OnPlayerPassedDoorsMiniSkewer;
    OnPlayerOnFallingStateChangedDelegate OnPlayerFallingStarted;
    OnPlayerOnFallingStateChangedDelegate OnPlayerOnGround;
    OnLevelThemeSetDelegate OnLevelThemeSet;
    OnHaveDressDelegate OnHaveDress;

    void OnEnable() override;
    void OnDisable() override;

    // GameMotor.OnPrepareNewGame: a new level may end again.
    void OnPrepareNewGame(bool bIsRematch);

    bool IsLevelEnded() const { return isLevelEnded; }

    // The two level endings, once per level each way.
    void FailLevel();
    void CompleteLevel();

    // Plain raises: no guard, no log line; they keep working after the level has ended.
    void ChangeLevelProgressValue(float fVal) { OnLevelProgressValueChanged.Raise(fVal); }
    void UpdateScoreValue() { OnScoreValueUpdated.Raise(); }
    void BallOfRopeCollected(loom::Color newColor) { OnBallOfRopeCollected.Raise(newColor); }
    void ObstacleHit() { OnObstacleHit.Raise(); }
    void ChangeDiamondAmount(int amount) { OnDiamondAmountChanged.Raise(amount); }
    void PlayerAtPodium() { OnPlayerAtPodiumWhenLevelFinished.Raise(); }
    void PlayerAtLowerFinish() { OnPlayerAtLowerFinish.Raise(); }
    void LevelSpawned() { OnLevelSpawned.Raise(); }
    void PlayerPassedDoor(bool isCorrect) { OnPlayerPassedDoors.Raise(isCorrect); }
    void PlayerPassedDoorSkewerPack(loom::Transform* skewerPack) { OnPlayerPassedDoorsMiniSkewer.Raise(skewerPack); }
    void PlayerFalling() { OnPlayerFallingStarted.Raise(); }
    void PlayerOnGround() { OnPlayerOnGround.Raise(); }
    void LevelThemeSet() { OnLevelThemeSet.Raise(); }
    void HaveDress(bool isHaveDress) { OnHaveDress.Raise(isHaveDress); }

private:
    loom::Ref<GameMotor> motor_;  // the one subscribed to, so OnDisable leaves the same one
    loom::Subscriptions subscriptions_;  // what this component hears while enabled
};

}  // namespace loomline
