// The publisher's analytics service: started once with two flags, it answers with three callbacks on
// the main thread (initialised, the open result saying whether a consent screen is required, remote
// configuration loaded), and reports a level's start, failure and completion with the level number and a
// set of parameters. Events leave through the analytics sink as service "publisher":
// "level_started", "level_failed", "level_completed", the level as decimal text, the parameters as data.
//
// The service's configuration (AnalyticsSettings) says whether consent is required where the game runs.
#pragma once

#include <functional>
#include <string_view>

#include "platform/services/AnalyticsEvent.h"

namespace loom {

class PublisherAnalytics {
public:
    static constexpr std::string_view kService = "publisher";
    static constexpr std::string_view kLevelStarted = "level_started";
    static constexpr std::string_view kLevelFailed = "level_failed";
    static constexpr std::string_view kLevelCompleted = "level_completed";

    static void SetInitializedCallback(std::function<void()> callback);
    static void SetOpenResultCallback(std::function<void(bool gdprRequired)> callback);
    static void SetRemoteConfigLoadedCallback(std::function<void()> callback);

    // Starts the service; the callbacks follow in their order: initialised, open result, remote
    // configuration loaded. Starting again repeats only the open result and the remote configuration.
    static void Initialize(bool oldUser, bool consentSupport);
    static bool IsInitialized();
    // Whether consent is required where the game runs; set from the service's configuration.
    static void SetGdprRequired(bool required);

    static AnalyticsResult LevelStarted(int level, const AnalyticsEventData* parameters = nullptr);
    static AnalyticsResult LevelFailed(int level, const AnalyticsEventData* parameters = nullptr);
    static AnalyticsResult LevelCompleted(int level, const AnalyticsEventData* parameters = nullptr);

    // Back to a service never started, with no callbacks (a session ending, a test starting).
    static void Reset();
};

}  // namespace loom
