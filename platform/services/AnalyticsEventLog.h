// The local analytics event log: one JSON object per line, appended to a file and flushed per event so
// a killed process keeps every event sent before it. Without a fixed path the log follows the data folder
// (Application::dataPath()/analytics.jsonl), reopening when the folder changes.
//
// A line: {"event":"level_fail","level":"12","frame":301,"time":5.0}; screen visits carry "screen"
// instead of "level"; extra data, when given, sits under "data".
#pragma once

#include <cstdio>
#include <filesystem>
#include <vector>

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

    // The file this log writes to now.
    std::filesystem::path Path() const;
    // <dataPath>/analytics.jsonl
    static std::filesystem::path DefaultPath();

    // Every event in a log file, in order; an absent file has none. A line that is not an event throws
    // std::runtime_error naming the file and the line.
    static std::vector<AnalyticsEvent> Read(const std::filesystem::path& file);

private:
    bool EnsureOpen();
    void Close();

    std::filesystem::path fixed_;
    std::filesystem::path openPath_;
    std::FILE* file_ = nullptr;
};

}  // namespace loom
