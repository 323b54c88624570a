// AnalyticsVantorInitializer: starts the publisher's analytics service on its first frame and writes a
// log line for each of its start-up callbacks (initialised, open result, remote configuration loaded).
// The callbacks stay registered for the life of the process, as the service keeps them.
#pragma once

#include "platform/core/EngineContext.h"
#include "platform/core/Component.h"

namespace loomline {

class AnalyticsVantorInitializer : public loom::Component {
public:
    static inline loom::PerContext<AnalyticsVantorInitializer*> Instance;

    void Awake() override;
    void OnDestroy() override;
    void Start() override;

    static void OnInitialized();
    static void OnOpen(bool gdprRequired);
    static void OnRemoteConfigLoaded();
};

}  // namespace loomline
