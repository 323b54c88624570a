// AnalyticsGA: starts the game-analytics service when created and again whenever the application
// resumes, and reports the three moments of a run as progression events — Start, Fail, and Complete
// with the dress amount in percent as an integer score — each after its log line. The level travels as
// its decimal text.
#pragma once

#include "platform/core/EngineContext.h"

#include "game/analytics/bridges/LevelMoments.h"

namespace loomline {

class AnalyticsGA : public LevelMoments {
public:
    static inline loom::PerContext<AnalyticsGA*> Instance;

    void Awake() override;
    void OnDestroy() override;
    void OnApplicationPause(bool paused) override;

    void OnStartGame() override;
    void OnLevelFailed() override;
    void OnLevelCompleted() override;

    // The score of a completed level: the percentage rounded to the nearest integer, a half to the even
    // neighbour (62.5 gives 62, 137.5 gives 138).
    static int Score(float dressPercent);
};

}  // namespace loomline
