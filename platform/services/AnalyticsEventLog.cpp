// AnalyticsEventLog: JSON lines on disk, and reading them back.
#include "platform/services/AnalyticsEventLog.h"

#include <fstream>
#include <stdexcept>
#include <string>

#include <fmt/format.h>
#include <nlohmann/json.hpp>

#include "platform/core/Application.h"
#include "platform/core/Log.h"

namespace loom {

namespace {

// Send turns an event into one line of JSON and appends it to a file that EnsureOpen opens on
// demand; Read takes such a file apart again, line by line. EnsureOpen compares the wanted path
// with the open one on every send, which is how the log moves when the data folder does. ToLine
// and FromLine must agree on the keys, and FromJson restores the variant type that ToJson wrote.
nlohmann::json ToJson(const AnalyticsValue& v) {
    return std::visit([](const auto& x) { return nlohmann::json(x); }, v);
}

std::string ToLine(const AnalyticsEvent& e) {
    nlohmann::json j;
    j["event"] = e.name;
    // Any event other than a screen visit is written with "level", even if levelName is empty.
    if (e.name == AnalyticsEvent::kScreenVisit) j["screen"] = e.screenName;
    else j["level"] = e.levelName;
    j["frame"] = e.frame;
    j["time"] = e.time;
    if (!e.data.empty()) {
        nlohmann::json data = nlohmann::json::object();
        for (const auto& [key, value] : e.data) data[key] = ToJson(value);
        j["data"] = std::move(data);
    }
    // dump() without an indent stays on one line and escapes line breaks inside strings, which
    // keeps one event per line.
    return j.dump();
}

AnalyticsValue FromJson(const nlohmann::json& v) {
    if (v.is_boolean()) return v.get<bool>();
    // is_number() is also true for integers, so this test comes first: 3 is read as an int64, 3.0
    // as a double.
    if (v.is_number_integer()) return v.get<std::int64_t>();
    if (v.is_number()) return v.get<double>();
    if (v.is_string()) return v.get<std::string>();
    throw std::runtime_error("a value of extra data must be a boolean, a number or a string");
}

// Only "event" is required; other absent keys leave the field's default. A key of the wrong type
// throws from the JSON library, and Read adds the file and line.
AnalyticsEvent FromLine(const std::string& line) {
    nlohmann::json j = nlohmann::json::parse(line);  // throws on bad JSON
    if (!j.is_object() || !j.contains("event") || !j["event"].is_string())
        throw std::runtime_error("/event: expected the event's name");
    AnalyticsEvent e;
    e.name = j["event"].get<std::string>();
    if (j.contains("screen")) e.screenName = j["screen"].get<std::string>();
    if (j.contains("level")) e.levelName = j["level"].get<std::string>();
    if (j.contains("frame")) e.frame = j["frame"].get<std::int64_t>();
    if (j.contains("time")) e.time = j["time"].get<double>();
    if (j.contains("data"))
        for (const auto& [key, value] : j["data"].items()) e.data[key] = FromJson(value);
    return e;
}

}  // namespace

AnalyticsEventLog::~AnalyticsEventLog() { Close(); }

// With no data folder (no HOME, no XDG_DATA_HOME, no --store) there is nowhere to keep the log: the
// current folder is somebody else's, so nothing is written.
std::filesystem::path AnalyticsEventLog::DefaultPath() {
    if (Application::dataPath().empty()) return {};
    return std::filesystem::path(Application::dataPath()) / kFileName;
}

std::filesystem::path AnalyticsEventLog::Path() const { return fixed_.empty() ? DefaultPath() : fixed_; }

// Clearing openPath_ along with the handle makes the next EnsureOpen start afresh; calling this
// with nothing open is harmless.
void AnalyticsEventLog::Close() {
    if (file_) std::fclose(file_);
    file_ = nullptr;
    openPath_.clear();
}

// True means file_ is open on the current Path(). After a failure nothing stays open, so the next
// send tries again.
bool AnalyticsEventLog::EnsureOpen() {
    std::filesystem::path want = Path();
    if (file_ && want == openPath_) return true;
    Close();
    if (want.empty()) return false;
    std::error_code ec;
    // The error code only keeps this from throwing; a folder that could not be made shows up as
    // fopen failing.
    if (want.has_parent_path()) std::filesystem::create_directories(want.parent_path(), ec);
    // Append mode keeps the events of earlier runs.
    file_ = std::fopen(want.c_str(), "ab");
    if (!file_) {
        Log::Warningf("Analytics: cannot write {}", want.string());
        return false;
    }
    openPath_ = want;
    return true;
}

AnalyticsResult AnalyticsEventLog::Send(const AnalyticsEvent& event) {
    if (!EnsureOpen()) return AnalyticsResult::WriteFailed;
    std::string line = ToLine(event);
    line.push_back('\n');
    bool ok = std::fwrite(line.data(), 1, line.size(), file_) == line.size();
    // The flush stands before `ok` so that it runs even after a short write.
    ok = std::fflush(file_) == 0 && ok;
    return ok ? AnalyticsResult::Ok : AnalyticsResult::WriteFailed;
}

std::vector<AnalyticsEvent> AnalyticsEventLog::Read(const std::filesystem::path& file) {
    std::vector<AnalyticsEvent> events;
    std::ifstream in(file);
    std::string line;
    for (int number = 1; std::getline(in, line); ++number) {
        if (line.empty()) continue;
        try {
            events.push_back(FromLine(line));
        } catch (const std::exception& e) {
            // One bad line abandons the whole read, including events already parsed.
            throw std::runtime_error(fmt::format("{}: line {}: {}", file.string(), number, e.what()));
        }
    }
    return events;
}

}  // namespace loom
