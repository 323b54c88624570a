// AnalyticsSettings: the settings file and the command line's collectors.
#include "platform/services/AnalyticsSettings.h"

#include <fmt/format.h>

#include "platform/data/AssetDatabase.h"
#include "platform/data/DataError.h"
#include "platform/data/Json.h"

namespace loom {

namespace {

// Plain HTTP(S) addresses only: anything else (a file, another scheme, spaces) is refused rather than
// handed to the transport.
std::string CheckAddress(std::string_view url) {
    // Empty passes because "" in the settings file means no collector. A caller that needs an
    // address must test for empty itself, as ApplyCollectorOption does.
    if (url.empty()) return {};
    const bool http = url.starts_with("http://") || url.starts_with("https://");
    if (!http) return "expected an http:// or https:// address";
    for (char c : url)
        if (static_cast<unsigned char>(c) <= ' ' || c == 0x7f) return "an address has no spaces or control characters";
    if (url.size() > 2048) return "the address is longer than 2048 characters";
    return {};
}

// An absent member keeps `fallback`; a value outside 1 to `most` throws rather than being clamped.
// With `most` 1000, 1000 is accepted while 0 and 1001 are refused. The integer test comes first so
// that a string or a fraction is reported as a DataError naming the member.
std::size_t PositiveCount(const Json& j, const char* member, std::size_t fallback, std::size_t most,
                          const std::string& file) {
    if (!j.contains(member)) return fallback;
    const Json& v = j[member];
    if (!v.is_number_integer() || v.get<std::int64_t>() < 1 || v.get<std::int64_t>() > static_cast<std::int64_t>(most))
        throw DataError(file, std::string("/") + member, fmt::format("expected a whole number from 1 to {}", most));
    return static_cast<std::size_t>(v.get<std::int64_t>());
}

}  // namespace

const std::array<std::string_view, 4>& AnalyticsSettings::Services() {
    static const std::array<std::string_view, 4> services = {"publisher", "progression", "app_events", "standard"};
    return services;
}

// An entry may be present with an empty address, so the map having entries does not by itself mean
// there is a collector.
bool AnalyticsSettings::AnyCollector() const {
    for (const auto& [service, url] : collectors)
        if (!url.empty()) return true;
    return false;
}

// The view points into the map's own string: it holds only until that entry is changed or the
// settings object goes away.
std::string_view AnalyticsSettings::CollectorFor(std::string_view service) const {
    auto it = collectors.find(service);
    return it == collectors.end() ? std::string_view() : std::string_view(it->second);
}

AnalyticsSettings AnalyticsSettings::Load(const AssetDatabase& assets) {
    if (!assets.Exists(kFile)) return {};
    return Parse(assets.ReadText(kFile), assets.DisplayName(kFile));
}

// Starts from the defaults and replaces only the members present, so `{}` is a valid file. The
// first wrong member throws with its path, such as `/collectors/publisher`, and unknown names are
// refused only inside `collectors`.
AnalyticsSettings AnalyticsSettings::Parse(std::string_view text, const std::string& file) {
    const Json j = ParseJson(text, file);
    if (!j.is_object()) throw DataError(file, "", "expected an object");
    AnalyticsSettings s;
    if (j.contains("collectors")) {
        const Json& c = j["collectors"];
        if (!c.is_object()) throw DataError(file, "/collectors", "expected an object of service names to addresses");
        for (const auto& [service, url] : c.items()) {
            const std::string where = "/collectors/" + service;
            bool known = false;
            for (std::string_view name : Services()) known = known || name == service;
            if (!known)
                throw DataError(file, where, fmt::format("unknown service (known: {})", fmt::join(Services(), ", ")));
            if (!url.is_string()) throw DataError(file, where, "expected an address or \"\"");
            if (std::string why = CheckAddress(url.get<std::string>()); !why.empty()) throw DataError(file, where, why);
            s.collectors[service] = url.get<std::string>();
        }
    }
    if (j.contains("gdprRequired")) {
        if (!j["gdprRequired"].is_boolean()) throw DataError(file, "/gdprRequired", "expected true or false");
        s.gdprRequired = j["gdprRequired"].get<bool>();
    }
    s.outboxLimit = PositiveCount(j, "outboxLimit", s.outboxLimit, 1000000, file);
    s.batchSize = PositiveCount(j, "batchSize", s.batchSize, 1000, file);
    return s;
}

std::string AnalyticsSettings::ApplyCollectorOption(std::string_view value) {
    std::string_view service, url = value;
    if (const std::size_t eq = value.find('='); eq != std::string_view::npos && value.substr(0, eq).find(':') == std::string_view::npos) {
        service = value.substr(0, eq);
        url = value.substr(eq + 1);
    }
    // The address is checked before the service name, and an empty one is an error here, so
    // `publisher=` cannot switch a collector off.
    if (std::string why = CheckAddress(url); !why.empty() || url.empty())
        return fmt::format("--collector {}: {}", value, why.empty() ? "expected an address" : why);
    // Also reached by a value that starts with '=', which leaves the service empty.
    if (service.empty()) {
        for (std::string_view name : Services()) collectors[std::string(name)] = std::string(url);
        return {};
    }
    for (std::string_view name : Services())
        if (name == service) {
            collectors[std::string(name)] = std::string(url);
            return {};
        }
    // Nothing has been stored on this path, so the collectors stay as they were.
    return fmt::format("--collector {}: unknown service {} (known: {})", value, service, fmt::join(Services(), ", "));
}

}  // namespace loom
