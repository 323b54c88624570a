// AnalyticsVantorInitializer: the publisher's start-up and its callbacks' log lines.
#include "game/analytics/bridges/AnalyticsVantorInitializer.h"

#include <string>

#include "platform/core/Log.h"
#include "platform/data/Reflect.h"
#include "platform/services/PublisherAnalytics.h"

namespace loomline {

// Hands three static callbacks to the publisher's service and then initialises it; each callback
// only writes a log line.
void AnalyticsVantorInitializer::Awake() { Instance = this; }

void AnalyticsVantorInitializer::OnDestroy() {
    // Clears the slot only while it still names this object, so destroying an old instance after a
    // newer one has run Awake leaves the newer one registered.
    if (Instance == this) Instance = nullptr;
}

// The callbacks are class-wide, so they may outlive the component without reaching a destroyed one.
void AnalyticsVantorInitializer::Start() {
    // All three callbacks are registered before Initialize, so one raised during that call already
    // has its handler.
    loom::PublisherAnalytics::SetInitializedCallback(&AnalyticsVantorInitializer::OnInitialized);
    loom::PublisherAnalytics::SetOpenResultCallback(&AnalyticsVantorInitializer::OnOpen);
    loom::PublisherAnalytics::SetRemoteConfigLoadedCallback(&AnalyticsVantorInitializer::OnRemoteConfigLoaded);
    loom::Log::Info("<color='yellow'>Vantor -> Vantor Init</color>");
    loom::PublisherAnalytics::Initialize(false, false);
}

void AnalyticsVantorInitializer::OnInitialized() {
    loom::Log::Info("<color='blue'>Vantor -> Vantor SDK Initialized</color>");
}

// The flag reaches the log as "True" or "False" and changes no state here.
void AnalyticsVantorInitializer::OnOpen(bool gdprRequired) {
    loom::Log::Info(std::string("Vantor Open Result, we can start the game or show gdpr -> ") +
                    (gdprRequired ? "True" : "False"));
}

void AnalyticsVantorInitializer::OnRemoteConfigLoaded() {
    loom::Log::Info(
        "Vantor Remote Config Loaded, we can retrieve configuration params via RemoteConfig.GetInstance().Get() or "
        "other variant methods..");
}

LOOM_COMPONENT(AnalyticsVantorInitializer) {}

}  // namespace loomline
