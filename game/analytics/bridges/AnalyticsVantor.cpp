// AnalyticsVantor: the publisher's level events.
#include "game/analytics/bridges/AnalyticsVantor.h"

#include "platform/core/Log.h"
#include "platform/data/Reflect.h"
#include "platform/services/PublisherAnalytics.h"

namespace loomline {

void AnalyticsVantor::Awake() { Instance = this; }

void AnalyticsVantor::OnDestroy() {
    if (Instance == this) Instance = nullptr;
}

void AnalyticsVantor::OnStartGame() {
    loom::Log::Info("<color='blue'>Vantor -> LevelStarted</color>");
    loom::PublisherAnalytics::LevelStarted(LevelNumber());
}

void AnalyticsVantor::OnLevelFailed() {
    loom::Log::Info("<color='orange'>Vantor -> OnLevelFailed</color>");
    loom::PublisherAnalytics::LevelFailed(LevelNumber());
}

// The percentage is worked out in single precision, as the dress amount is kept, and sent widened.
void AnalyticsVantor::OnLevelCompleted() {
    loom::Log::Info("<color='green'>Vantor -> OnLevelCompleted</color>");
    loom::AnalyticsEventData parameters;
    if (const std::optional<float> dress = DressPercent()) parameters.emplace("Dress", static_cast<double>(*dress));
    loom::PublisherAnalytics::LevelCompleted(LevelNumber(), &parameters);
}

LOOM_COMPONENT(AnalyticsVantor) {}

}  // namespace loomline
