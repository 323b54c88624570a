// PublisherAnalytics: its start-up callbacks and its three level events.
#include "platform/services/PublisherAnalytics.h"

#include <string>

#include "platform/core/EngineContext.h"
#include "platform/services/AnalyticsService.h"

namespace loom {

namespace {

struct State {
    std::function<void()> initialized;
    std::function<void(bool)> openResult;
    std::function<void()> remoteConfigLoaded;
    bool started = false;
    bool gdprRequired = false;
};

PerContext<State> gState;  // each engine context's
State& Current() { return *gState; }

AnalyticsResult Level(std::string_view name, int level, const AnalyticsEventData* parameters) {
    return AnalyticsService::Send(PublisherAnalytics::kService, name, std::to_string(level), parameters);
}

}  // namespace

void PublisherAnalytics::SetInitializedCallback(std::function<void()> callback) {
    Current().initialized = std::move(callback);
}
void PublisherAnalytics::SetOpenResultCallback(std::function<void(bool)> callback) {
    Current().openResult = std::move(callback);
}
void PublisherAnalytics::SetRemoteConfigLoadedCallback(std::function<void()> callback) {
    Current().remoteConfigLoaded = std::move(callback);
}

// The flags are the caller's promise about the player (an old user, consent handled by the game); this
// service keeps nothing about the player, so they change nothing it sends.
void PublisherAnalytics::Initialize(bool /*oldUser*/, bool /*consentSupport*/) {
    State& s = Current();
    const bool first = !s.started;
    s.started = true;
    if (first && s.initialized) s.initialized();
    if (s.openResult) s.openResult(s.gdprRequired);
    if (s.remoteConfigLoaded) s.remoteConfigLoaded();
}

bool PublisherAnalytics::IsInitialized() { return Current().started; }
void PublisherAnalytics::SetGdprRequired(bool required) { Current().gdprRequired = required; }

AnalyticsResult PublisherAnalytics::LevelStarted(int level, const AnalyticsEventData* parameters) {
    return Level(kLevelStarted, level, parameters);
}
AnalyticsResult PublisherAnalytics::LevelFailed(int level, const AnalyticsEventData* parameters) {
    return Level(kLevelFailed, level, parameters);
}
AnalyticsResult PublisherAnalytics::LevelCompleted(int level, const AnalyticsEventData* parameters) {
    return Level(kLevelCompleted, level, parameters);
}

void PublisherAnalytics::Reset() { Current() = State{}; }

}  // namespace loom
