// ProgressionAnalytics: start-up and progression events.
#include "platform/services/ProgressionAnalytics.h"

#include "platform/core/EngineContext.h"
#include "platform/services/AnalyticsService.h"

namespace loom {

namespace {
// Initialize raises this count and Reset zeroes it; IsInitialized is derived from it, so there is
// no separate started flag to keep in step.
PerContext<int> gInitializeCount;  // each engine context's
}

std::string_view ToString(ProgressionStatus status) {
    switch (status) {
        case ProgressionStatus::Start: return "Start";
        case ProgressionStatus::Complete: return "Complete";
        case ProgressionStatus::Fail: return "Fail";
        // Leaves the switch for the shared return below, which also catches a number cast to the
        // enum that matches no enumerator, such as 7.
        case ProgressionStatus::Undefined: break;
    }
    return "Undefined";
}

void ProgressionAnalytics::Initialize() { ++*gInitializeCount; }
bool ProgressionAnalytics::IsInitialized() { return *gInitializeCount > 0; }
int ProgressionAnalytics::InitializeCount() { return *gInitializeCount; }
void ProgressionAnalytics::Reset() { *gInitializeCount = 0; }

AnalyticsResult ProgressionAnalytics::AddProgressionEvent(ProgressionStatus status, std::string_view progression01,
                                                          std::optional<int> score) {
    if (status == ProgressionStatus::Undefined) return AnalyticsResult::InvalidData;
    AnalyticsEventData data;
    data.emplace("status", std::string(ToString(status)));
    // Tests whether a score was given, not its value: a score of 0 is still added as 0, while
    // nullopt leaves the key out altogether.
    if (score) data.emplace("score", std::int64_t{*score});
    return AnalyticsService::Send(kService, kProgression, progression01, &data);
}

}  // namespace loom
