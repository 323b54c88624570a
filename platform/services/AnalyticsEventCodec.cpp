// AnalyticsEventCodec: an event to its JSON object and back.
#include "platform/services/AnalyticsEventCodec.h"

#include <array>
#include <cmath>
#include <iterator>
#include <stdexcept>

#include <nlohmann/json.hpp>

namespace loom {

namespace {

nlohmann::json ToJson(const AnalyticsValue& v) {
    // Each alternative keeps its own JSON kind, so an integer and a double stay distinguishable.
    return std::visit([](const auto& x) { return nlohmann::json(x); }, v);
}

AnalyticsValue FromJson(const nlohmann::json& v) {
    if (v.is_boolean()) return v.get<bool>();
    // Must come before the is_number() test, which is true for integers too: 5 becomes an int64,
    // 5.0 a double. Whatever matches none of the four tests, null included, throws.
    if (v.is_number_integer()) return v.get<std::int64_t>();
    if (v.is_number()) return v.get<double>();
    if (v.is_string()) return v.get<std::string>();
    throw std::runtime_error("a value of extra data must be a boolean, a number or a string");
}

std::string Text(const nlohmann::json& j, const char* member) {
    const auto it = j.find(member);
    // A missing member is simply empty text; one that is present but not text throws, with its
    // path in the message, as in "/id: expected text".
    if (it == j.end()) return {};
    if (!it->is_string()) throw std::runtime_error(std::string("/") + member + ": expected text");
    return it->get<std::string>();
}

// The library's own writer, for text that is not plain ASCII.
std::string EncodeWithTheLibrary(const AnalyticsEvent& e) {
    // The library's default object sorts its members by name, so the order of these assignments
    // does not show in the output. Which members are written must stay in step with
    // EncodeAnalyticsEvent(), or the form of an event would depend on its characters.
    nlohmann::json j;
    if (!e.id.empty()) j["id"] = e.id;
    j["service"] = e.service;
    j["event"] = e.name;
    if (e.name == AnalyticsEvent::kScreenVisit) j["screen"] = e.screenName;
    else if (!e.levelName.empty()) j["level"] = e.levelName;
    j["frame"] = e.frame;
    j["time"] = e.time;
    if (!e.data.empty()) {
        nlohmann::json data = nlohmann::json::object();
        for (const auto& [key, value] : e.data) data[key] = ToJson(value);
        j["data"] = std::move(data);
    }
    // dump() throws when a text is not valid UTF-8.
    return j.dump();
}

bool Plain(std::string_view text) {
    for (char c : text)
        if (static_cast<unsigned char>(c) >= 0x80) return false;
    return true;
}

// Covers every text that can reach the output, keys and string values of the extra data included;
// one character outside ASCII sends the whole event to the library's writer.
bool AllPlain(const AnalyticsEvent& e) {
    if (!Plain(e.id) || !Plain(e.service) || !Plain(e.name) || !Plain(e.screenName) || !Plain(e.levelName)) return false;
    for (const auto& [key, value] : e.data) {
        if (!Plain(key)) return false;
        if (const auto* text = std::get_if<std::string>(&value); text && !Plain(*text)) return false;
    }
    return true;
}

void Append(fmt::memory_buffer& out, std::string_view text) { out.append(text.data(), text.data() + text.size()); }

// Escaped as the library escapes: the short forms, other control characters as \u00xx.
void AppendString(fmt::memory_buffer& out, std::string_view text) {
    out.push_back('"');
    for (char c : text) {
        switch (c) {
            case '"': Append(out, "\\\""); break;
            case '\\': Append(out, "\\\\"); break;
            case '\b': Append(out, "\\b"); break;
            case '\t': Append(out, "\\t"); break;
            case '\n': Append(out, "\\n"); break;
            case '\f': Append(out, "\\f"); break;
            case '\r': Append(out, "\\r"); break;
            default:
                if (static_cast<unsigned char>(c) < 0x20) fmt::format_to(std::back_inserter(out), "\\u{:04x}", static_cast<unsigned>(c));
                else out.push_back(c);
        }
    }
    out.push_back('"');
}

// The JSON library's own round-trip digits ("5.0", "0.1", "1e+21"); a value that is no number is null.
void AppendNumber(fmt::memory_buffer& out, double x) {
    // JSON has no form for infinity or NaN.
    if (!std::isfinite(x)) return Append(out, "null");
    std::array<char, 64> digits{};
    // to_chars writes no terminating NUL; the returned end marks the length.
    const char* end = nlohmann::detail::to_chars(digits.data(), digits.data() + digits.size(), x);
    out.append(digits.data(), end);
}

void AppendValue(fmt::memory_buffer& out, const AnalyticsValue& value) {
    std::visit(
        [&out](const auto& v) {
            using T = std::decay_t<decltype(v)>;
            // The branches are chosen at compile time because each one compiles only for its own
            // type: a string, for one, cannot stand as the condition here.
            if constexpr (std::is_same_v<T, bool>) Append(out, v ? "true" : "false");
            else if constexpr (std::is_same_v<T, std::int64_t>) fmt::format_to(std::back_inserter(out), "{}", v);
            else if constexpr (std::is_same_v<T, double>) AppendNumber(out, v);
            else AppendString(out, v);
        },
        value);
}

// `"name":`, after a comma unless it is the object's first member.
void AppendName(fmt::memory_buffer& out, bool& first, std::string_view name) {
    // The caller owns the flag, one for each object being written, and it is cleared here after
    // the first member.
    if (!first) out.push_back(',');
    first = false;
    AppendString(out, name);
    out.push_back(':');
}

}  // namespace

std::string EncodeAnalyticsEvent(const AnalyticsEvent& e) {
    fmt::memory_buffer out;
    // The overload appends to the buffer it is given without clearing it, so a fresh one is used
    // here.
    EncodeAnalyticsEvent(e, out);
    return fmt::to_string(out);
}

// Members in name order: data, event, frame, id, level or screen, service, time.
void EncodeAnalyticsEvent(const AnalyticsEvent& e, fmt::memory_buffer& out) {
    // A single choice for the whole event: either the library writes all of it or the code below
    // does, never a mix.
    if (!AllPlain(e)) return Append(out, EncodeWithTheLibrary(e));
    bool first = true;
    out.push_back('{');
    if (!e.data.empty()) {
        AppendName(out, first, "data");
        out.push_back('{');
        // The inner object needs a flag of its own. `first` is already false after "data", and
        // would put a comma before the first entry.
        bool firstEntry = true;
        // The map iterates in key order, which is also the order of the library's writer.
        for (const auto& [key, value] : e.data) {
            AppendName(out, firstEntry, key);
            AppendValue(out, value);
        }
        out.push_back('}');
    }
    // Written for every event, since decoding requires it. The comma appears only when "data" came
    // before: {"data":{"a":1},"event":"x", against {"event":"x",.
    AppendName(out, first, "event");
    AppendString(out, e.name);
    AppendName(out, first, "frame");
    fmt::format_to(std::back_inserter(out), "{}", e.frame);
    if (!e.id.empty()) {
        AppendName(out, first, "id");
        AppendString(out, e.id);
    }
    // A screen visit always has its "screen", even when empty, and never a "level"; another event
    // has a "level" only when the text is not empty.
    if (e.name == AnalyticsEvent::kScreenVisit) {
        AppendName(out, first, "screen");
        AppendString(out, e.screenName);
    } else if (!e.levelName.empty()) {
        AppendName(out, first, "level");
        AppendString(out, e.levelName);
    }
    AppendName(out, first, "service");
    AppendString(out, e.service);
    AppendName(out, first, "time");
    AppendNumber(out, e.time);
    out.push_back('}');
}

// Only "event" is required. Other missing members keep their defaults, unknown ones are ignored,
// and a known member of the wrong type throws.
AnalyticsEvent DecodeAnalyticsEvent(std::string_view text) {
    nlohmann::json j = nlohmann::json::parse(text);  // throws on bad JSON
    // The tests run from left to right: contains() guards j["event"], which would otherwise insert
    // a null member into the object.
    if (!j.is_object() || !j.contains("event") || !j["event"].is_string())
        throw std::runtime_error("/event: expected the event's name");
    AnalyticsEvent e;
    e.name = j["event"].get<std::string>();
    e.id = Text(j, "id");
    // Text() gives empty text for a missing member, which would overwrite the default "standard";
    // hence the check first.
    if (j.contains("service")) e.service = Text(j, "service");
    e.screenName = Text(j, "screen");
    e.levelName = Text(j, "level");
    if (j.contains("frame")) {
        // A number with a fraction part is refused even when whole: 5 passes, 5.0 throws.
        if (!j["frame"].is_number_integer()) throw std::runtime_error("/frame: expected an integer");
        e.frame = j["frame"].get<std::int64_t>();
    }
    if (j.contains("time")) {
        // Integers are accepted here, so 3 is read as 3.0.
        if (!j["time"].is_number()) throw std::runtime_error("/time: expected a number");
        e.time = j["time"].get<double>();
    }
    if (j.contains("data")) {
        if (!j["data"].is_object()) throw std::runtime_error("/data: expected an object");
        // FromJson() throws on a nested object, an array or null, so the extra data stays flat.
        for (const auto& [key, value] : j["data"].items()) e.data[key] = FromJson(value);
    }
    return e;
}

}  // namespace loom
