// AnalyticsEventCodec: an event to its JSON object and back.
#include "platform/services/AnalyticsEventCodec.h"

#include <stdexcept>

#include <nlohmann/json.hpp>

namespace loom {

namespace {

nlohmann::json ToJson(const AnalyticsValue& v) {
    return std::visit([](const auto& x) { return nlohmann::json(x); }, v);
}

AnalyticsValue FromJson(const nlohmann::json& v) {
    if (v.is_boolean()) return v.get<bool>();
    if (v.is_number_integer()) return v.get<std::int64_t>();
    if (v.is_number()) return v.get<double>();
    if (v.is_string()) return v.get<std::string>();
    throw std::runtime_error("a value of extra data must be a boolean, a number or a string");
}

std::string Text(const nlohmann::json& j, const char* member) {
    const auto it = j.find(member);
    if (it == j.end()) return {};
    if (!it->is_string()) throw std::runtime_error(std::string("/") + member + ": expected text");
    return it->get<std::string>();
}

}  // namespace

std::string EncodeAnalyticsEvent(const AnalyticsEvent& e) {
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
    return j.dump();
}

AnalyticsEvent DecodeAnalyticsEvent(std::string_view text) {
    nlohmann::json j = nlohmann::json::parse(text);  // throws on bad JSON
    if (!j.is_object() || !j.contains("event") || !j["event"].is_string())
        throw std::runtime_error("/event: expected the event's name");
    AnalyticsEvent e;
    e.name = j["event"].get<std::string>();
    e.id = Text(j, "id");
    if (j.contains("service")) e.service = Text(j, "service");
    e.screenName = Text(j, "screen");
    e.levelName = Text(j, "level");
    if (j.contains("frame")) {
        if (!j["frame"].is_number_integer()) throw std::runtime_error("/frame: expected an integer");
        e.frame = j["frame"].get<std::int64_t>();
    }
    if (j.contains("time")) {
        if (!j["time"].is_number()) throw std::runtime_error("/time: expected a number");
        e.time = j["time"].get<double>();
    }
    if (j.contains("data")) {
        if (!j["data"].is_object()) throw std::runtime_error("/data: expected an object");
        for (const auto& [key, value] : j["data"].items()) e.data[key] = FromJson(value);
    }
    return e;
}

}  // namespace loom
