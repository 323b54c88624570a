// The game-analytics service: started (and started again when the application resumes), it takes
// progression events, each with a status, the first progression level as text and, optionally, an
// integer score. Events leave through the analytics sink as service "progression", event "progression",
// the level text as the level, "status" ("Start", "Complete", "Fail") and "score" when given as data.
// An event sent before the service was started is still sent: the service starts itself for it.
#pragma once

#include <optional>
#include <string_view>

#include "platform/services/AnalyticsEvent.h"

namespace loom {

// The service's numbering: 0 means undefined.
enum class ProgressionStatus { Undefined = 0, Start = 1, Complete = 2, Fail = 3 };

std::string_view ToString(ProgressionStatus status);

class ProgressionAnalytics {
public:
    static constexpr std::string_view kService = "progression";
    static constexpr std::string_view kProgression = "progression";

    static void Initialize();
    static bool IsInitialized();
    // How many times Initialize ran since the last Reset (the start and each resume).
    static int InitializeCount();

    // Undefined is no progression: nothing is sent (InvalidData).
    static AnalyticsResult AddProgressionEvent(ProgressionStatus status, std::string_view progression01,
                                               std::optional<int> score = std::nullopt);

    static void Reset();
};

}  // namespace loom
