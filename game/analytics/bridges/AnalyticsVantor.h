// AnalyticsVantor: reports the three moments of a run to the publisher's analytics service — level
// started at the first touch, failed, completed with the dress amount in percent as "Dress" — each
// after its log line. The level number is the run's at the moment.
#pragma once

#include "platform/core/EngineContext.h"

#include "game/analytics/bridges/LevelMoments.h"

namespace loomline {

class AnalyticsVantor : public LevelMoments {
public:
    static inline loom::PerContext<AnalyticsVantor*> Instance;

    void Awake() override;
    void OnDestroy() override;

    void OnStartGame() override;
    void OnLevelFailed() override;
    void OnLevelCompleted() override;
};

}  // namespace loomline
