// The app-events service: initialised once with a completion callback, it reports app activations.
// Activations leave through the analytics sink as service "app_events", event "activate_app". An
// activation reported before the service is initialised is still sent.
#pragma once

#include <functional>
#include <string_view>

#include "platform/services/AnalyticsEvent.h"

namespace loom {

class AppEvents {
public:
    static constexpr std::string_view kService = "app_events";
    static constexpr std::string_view kActivateApp = "activate_app";

    static bool IsInitialized();
    // Initialises the service, then calls onInitComplete (when given) on the main thread.
    static void Init(const std::function<void()>& onInitComplete);
    static AnalyticsResult ActivateApp();
    // How many times Init ran since the last Reset.
    static int InitCount();

    static void Reset();
};

}  // namespace loom
