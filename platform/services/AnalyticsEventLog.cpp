// AnalyticsEventLog: JSON lines on disk, and reading them back.
#include "platform/services/AnalyticsEventLog.h"

#include <algorithm>
#include <fstream>
#include <stdexcept>

#include <fmt/format.h>

#include "platform/core/Application.h"
#include "platform/core/Log.h"
#include "platform/services/AnalyticsEventCodec.h"

namespace loom {

AnalyticsEventLog::~AnalyticsEventLog() { Close(); }

// With no data folder (no HOME, no XDG_DATA_HOME, no --store) there is nowhere to keep the log: the
// current folder is somebody else's, so nothing is written.
std::filesystem::path AnalyticsEventLog::DefaultPath(std::string_view service) {
    if (Application::dataPath().empty()) return {};
    const std::filesystem::path folder(Application::dataPath());
    if (service == AnalyticsEvent::kStandardService) return folder / kFileName;
    return folder / fmt::format("analytics-{}.jsonl", service);
}

std::filesystem::path AnalyticsEventLog::Path(std::string_view service) const {
    return fixed_.empty() ? DefaultPath(service) : fixed_;
}

void AnalyticsEventLog::Close() {
    for (OpenFile& f : open_) {
        if (f.file) std::fclose(f.file);
        f = {};
    }
}

// An open file is found by its service and data folder, compared as text, so an event for a file already
// open builds no path.
std::FILE* AnalyticsEventLog::EnsureOpen(std::string_view service) {
    const std::string& folder = Application::dataPath();
    for (OpenFile& f : open_)
        if (f.file && (!fixed_.empty() || (f.service == service && f.folder == folder))) return f.file;
    const std::filesystem::path want = Path(service);
    if (want.empty()) return nullptr;
    OpenFile& slot = open_[nextSlot_];
    nextSlot_ = (nextSlot_ + 1) % open_.size();
    if (slot.file) std::fclose(slot.file);
    slot = {};
    std::error_code ec;
    if (want.has_parent_path()) std::filesystem::create_directories(want.parent_path(), ec);
    slot.file = std::fopen(want.c_str(), "ab");
    if (!slot.file) {
        if (std::find(unwritable_.begin(), unwritable_.end(), want) == unwritable_.end()) {
            unwritable_.push_back(want);
            Log::Warningf("Analytics: cannot write {}", want.string());
        }
        return nullptr;
    }
    slot.service = service;
    slot.folder = folder;
    return slot.file;
}

AnalyticsResult AnalyticsEventLog::Send(const AnalyticsEvent& event) {
    std::FILE* file = EnsureOpen(event.service);
    if (!file) return AnalyticsResult::WriteFailed;
    line_.clear();
    EncodeAnalyticsEvent(event, line_);
    line_.push_back('\n');
    bool ok = std::fwrite(line_.data(), 1, line_.size(), file) == line_.size();
    ok = std::fflush(file) == 0 && ok;
    return ok ? AnalyticsResult::Ok : AnalyticsResult::WriteFailed;
}

std::vector<AnalyticsEvent> AnalyticsEventLog::Read(const std::filesystem::path& file) {
    std::vector<AnalyticsEvent> events;
    std::ifstream in(file);
    std::string line;
    for (int number = 1; std::getline(in, line); ++number) {
        if (line.empty()) continue;
        try {
            events.push_back(DecodeAnalyticsEvent(line));
        } catch (const std::exception& e) {
            throw std::runtime_error(fmt::format("{}: line {}: {}", file.string(), number, e.what()));
        }
    }
    return events;
}

}  // namespace loom
