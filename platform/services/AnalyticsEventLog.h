// The local analytics event log: one JSON object per line (AnalyticsEventCodec), appended to a file and
// flushed per event so a killed process keeps every event sent before it. Without a fixed path the log
// follows the data folder, one file per service: Application::dataPath()/analytics.jsonl for the
// engine's standard events, analytics-<service>.jsonl for each outside service, reopening when the
// folder changes. With a fixed path every service writes to that one file. Once a service's file is
// open, an event is encoded into a buffer the log keeps and written without a heap block.
#pragma once

#include <array>
#include <cstdio>
#include <filesystem>
#include <string>
#include <string_view>
#include <vector>

#include <fmt/format.h>

#include "platform/services/AnalyticsSink.h"

namespace loom {

class AnalyticsEventLog final : public AnalyticsSink {
public:
    static constexpr const char* kFileName = "analytics.jsonl";

    AnalyticsEventLog() = default;  // follows the data folder
    explicit AnalyticsEventLog(std::filesystem::path file) : fixed_(std::move(file)) {}
    ~AnalyticsEventLog() override;
    AnalyticsEventLog(const AnalyticsEventLog&) = delete;
    AnalyticsEventLog& operator=(const AnalyticsEventLog&) = delete;

    AnalyticsResult Send(const AnalyticsEvent& event) override;

    // The file this log writes the standard events to now (a service's, when named).
    std::filesystem::path Path(std::string_view service = AnalyticsEvent::kStandardService) const;
    // <dataPath>/analytics.jsonl, or <dataPath>/analytics-<service>.jsonl for an outside service.
    static std::filesystem::path DefaultPath(std::string_view service = AnalyticsEvent::kStandardService);

    // Every event in a log file, in order; an absent file has none. A line that is not an event throws
    // std::runtime_error naming the file and the line.
    static std::vector<AnalyticsEvent> Read(const std::filesystem::path& file);

private:
    struct OpenFile {
        std::string service;  // whose file it is, and in which data folder, when the path is not fixed
        std::string folder;
        std::FILE* file = nullptr;
    };
    std::FILE* EnsureOpen(std::string_view service);
    void Close();

    std::filesystem::path fixed_;
    // The game's services are few: one slot each, reused round-robin beyond that.
    std::array<OpenFile, 4> open_{};
    std::size_t nextSlot_ = 0;
    std::vector<std::filesystem::path> unwritable_;  // said once each: every event would say it again
    fmt::memory_buffer line_;  // the event being written; keeps its size for the next
};

}  // namespace loom
