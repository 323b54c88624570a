// AnalyticsGA: progression events.
#include "game/analytics/bridges/AnalyticsGA.h"

#include <cmath>
#include <string>

#include "platform/core/Log.h"
#include "platform/data/Reflect.h"
#include "platform/services/ProgressionAnalytics.h"

namespace loomline {

void AnalyticsGA::Awake() {
    Instance = this;
    loom::ProgressionAnalytics::Initialize();
}

void AnalyticsGA::OnDestroy() {
    if (Instance == this) Instance = nullptr;
}

void AnalyticsGA::OnApplicationPause(bool paused) {
    if (!paused) loom::ProgressionAnalytics::Initialize();
}

// The score must stay within int: a dress amount is kept within a small range, but the guard costs nothing.
int AnalyticsGA::Score(float dressPercent) {
    const float rounded = std::nearbyint(dressPercent);  // the default rounding: to nearest, ties to even
    if (!(rounded > -2e9f && rounded < 2e9f)) return 0;
    return static_cast<int>(rounded);
}

void AnalyticsGA::OnStartGame() {
    loom::Log::Info("<color='blue'>GA -> OnStartGame</color>");
    loom::ProgressionAnalytics::AddProgressionEvent(loom::ProgressionStatus::Start, std::to_string(LevelNumber()));
}

void AnalyticsGA::OnLevelFailed() {
    loom::Log::Info("<color='orange'>GA -> OnLevelFailed</color>");
    loom::ProgressionAnalytics::AddProgressionEvent(loom::ProgressionStatus::Fail, std::to_string(LevelNumber()));
}

void AnalyticsGA::OnLevelCompleted() {
    loom::Log::Info("<color='green'>GA -> OnLevelCompleted</color>");
    std::optional<int> score;
    if (const std::optional<float> dress = DressPercent()) score = Score(*dress);
    loom::ProgressionAnalytics::AddProgressionEvent(loom::ProgressionStatus::Complete, std::to_string(LevelNumber()),
                                                    score);
}

LOOM_COMPONENT(AnalyticsGA) {}

}  // namespace loomline
