// Where standard analytics events go: the local event log on the desktop and in tests; a platform's own
// transport plugs in the same way.
#pragma once

#include "platform/services/AnalyticsEvent.h"

namespace loom {

class AnalyticsSink {
public:
    virtual ~AnalyticsSink() = default;
    virtual AnalyticsResult Send(const AnalyticsEvent& event) = 0;
};

}  // namespace loom
