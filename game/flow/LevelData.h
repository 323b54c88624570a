// LevelData: the values of the current run (its log lines call it GameInstanceData): the level number,
// the score, the run's duration and its earnings. The level to play is always the stored highest
// finished level + 1; a won run stores its number as the new highest and advances at once, a lost run
// changes neither, so the same level is played again.
//
// An ordinary component that LevelManager adds to itself at creation, right after the level hub, so its
// preparation handler runs after the hub's and before LevelManager's. Reach it as
// LevelManager::Instance->datas. Created by code, so it carries no scene data.
#pragma once

#include "platform/core/Component.h"
#include "platform/core/Ref.h"
#include "platform/core/Subscriptions.h"

namespace loomline {

class GameMotor;

class LevelData : public loom::Component {
public:
    int nLevelNumber = 0;  // 1 for the first level
    int nScore = 0;
    float fRunDuration = 0.0f;  // seconds spent playing, added to the stored total at the end of the run
    int nCoins = 0;
    int nGems = 0;

    void Awake() override;
    void OnEnable() override;
    void OnDisable() override;
    void Update() override;

    // GameMotor events.
    void OnPrepareNewGame(bool bIsRematch);
    void OnFinishGame(bool bWin);

    // A win: stores this level as the last and highest finished one, moves to the next, offers the score.
    void UpdatePlayerStats();
    // A completed level banks the run's coins, then its gems.
    void SaveEarningsOfCurrentInstance();

private:
    void ResetValues(bool bIncreaseLevel);

    loom::Ref<GameMotor> motor_;  // the one subscribed to
    loom::Subscriptions subscriptions_;  // what this component hears while enabled
};

}  // namespace loomline
