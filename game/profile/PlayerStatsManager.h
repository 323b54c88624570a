// PlayerStatsManager: the player's progress in the store: high score, highest and last finished level,
// games played and total play time. The operations are class-wide: the run data reads the level number
// while the scene is still being created, before this component has woken. The inspector copies of the
// instance are refreshed by UpdateDebugInfo and never read by the game.
//
// Single instance (PlayerStatsManager::Instance, set in Awake).
#pragma once

#include "platform/core/EngineContext.h"
#include "platform/core/Component.h"

namespace loomline {

class PlayerStatsManager : public loom::Component {
public:
    static inline loom::PerContext<PlayerStatsManager*> Instance;

    static constexpr const char* kHighscoreKey = "Stats_Highscore";
    static constexpr const char* kMaxFinishedLevelKey = "Stats_MaxFinishedLevel";
    static constexpr const char* kLastFinishedLevelKey = "Stats_LastFinishedLevel";
    static constexpr const char* kPlayedGamesCountKey = "Stats_PlayedGamesCount";
    static constexpr const char* kTotalPlayDurationKey = "Stats_TotalPlayDuration";

    void Awake() override;
    void Start() override;
    void OnDestroy() override;

    // Copies the stored high score and finished levels into the instance's inspector fields.
    static void UpdateDebugInfo();

    static int GetHighscore();
    // Stores nValue only when it beats the stored high score, then announces it.
    static void UpdateIfHighscore(int nValue);
    static int GetMaxFinishedLevel();
    static void SetMaxFinishedLevel(int nVal);
    static int GetLastFinishedLevel();
    static void SetLastFinishedLevel(int nVal);
    static int GetPlayedGamesCount();
    static void IncreasePlayedGamesCount();
    static float GetTotalPlayDuration();
    static void IncreaseTotalPlayDuration(float fValue);

    int highscore() const { return nHighscore; }
    int maxFinishedLevel() const { return nMaxFinishedLevel; }
    int lastFinishedLevel() const { return nLastFinishedLevel; }

private:
    int nHighscore = 0;
    int nMaxFinishedLevel = 0;
    int nLastFinishedLevel = 0;
};

}  // namespace loomline
