// How analytics events leave the game: per service, the address of the collector that takes its events
// (empty: none, and the events stay in the local JSON-lines record only), and the outbox's limits.
// Read from settings/Analytics.json in the assets (all collectors empty as shipped) and overridden from
// the command line (--collector SERVICE=URL, or --collector URL for every service).
//
//   {"collectors": {"publisher": "", "progression": "", "app_events": "", "standard": ""},
//    "gdprRequired": false, "outboxLimit": 10000, "batchSize": 100}
#pragma once

#include <array>
#include <cstddef>
#include <map>
#include <string>
#include <string_view>

namespace loom {

class AssetDatabase;

struct AnalyticsSettings {
    static constexpr std::string_view kFile = "settings/Analytics.json";

    // Service name to collector address ("http://host:port/path"); services not named have none.
    std::map<std::string, std::string, std::less<>> collectors;
    bool gdprRequired = false;      // the publisher's open result: consent is required where the game runs
    std::size_t outboxLimit = 10000;  // events kept while a collector cannot be reached; the oldest go first
    std::size_t batchSize = 100;      // events per request

    // The services the game sends to, in the order their collectors are listed.
    static const std::array<std::string_view, 4>& Services();

    bool AnyCollector() const;
    // The collector of `service`, empty when it has none.
    std::string_view CollectorFor(std::string_view service) const;

    // The settings in the asset folder's file, defaults when it has none. Throws DataError naming the file
    // and the field.
    static AnalyticsSettings Load(const AssetDatabase& assets);
    static AnalyticsSettings Parse(std::string_view text, const std::string& fileName);
    // One --collector value; an empty string on success, else the one line saying what is wrong.
    std::string ApplyCollectorOption(std::string_view value);
};

}  // namespace loom
