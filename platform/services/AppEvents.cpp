// AppEvents: initialisation and app activations.
#include "platform/services/AppEvents.h"

#include "platform/core/EngineContext.h"
#include "platform/services/AnalyticsService.h"

namespace loom {

namespace {
PerContext<int> gInitCount;  // each engine context's
}

bool AppEvents::IsInitialized() { return *gInitCount > 0; }
int AppEvents::InitCount() { return *gInitCount; }
void AppEvents::Reset() { *gInitCount = 0; }

void AppEvents::Init(const std::function<void()>& onInitComplete) {
    // Raised before the callback runs, so IsInitialized is already true inside it. A repeated Init
    // counts again and calls its callback again.
    ++*gInitCount;
    if (onInitComplete) onInitComplete();
}

// An activation concerns no level, hence the empty level name.
AnalyticsResult AppEvents::ActivateApp() { return AnalyticsService::Send(kService, kActivateApp, ""); }

}  // namespace loom
