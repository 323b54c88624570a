// Analytics settings: the shipped file sends nothing, a bad value is refused naming its field, and
// --collector sets one service's collector or every service's.
#include <gtest/gtest.h>

#include "platform/data/AssetDatabase.h"
#include "platform/data/DataError.h"
#include "platform/services/AnalyticsSettings.h"

namespace loom {
namespace {

// Settings are reached here in three ways: the shipped asset through Load, JSON text through
// Parse, and a command-line option through ApplyCollectorOption. Parse throws a DataError that
// carries the file and the path of the field, while ApplyCollectorOption returns its complaint as
// text. CollectorFor is how the tests look up the address a service ended up with.
TEST(AnalyticsSettings, TheShippedSettingsSendToNoCollector) {
    const AnalyticsSettings s = AnalyticsSettings::Load(AssetDatabase::Main());
    EXPECT_FALSE(s.AnyCollector());
    EXPECT_FALSE(s.gdprRequired);
}

TEST(AnalyticsSettings, ABadValueIsRefusedNamingItsField) {
    struct Case {
        const char* text;
        const char* where;
    };
    // Wrong types are refused, not converted: 3 is no address, 1 is no bool and 1.5 is no whole
    // batch size. When collectors itself is an array, the path stops at /collectors.
    for (const Case& c : {Case{R"({"collectors": {"publisher": "file:///etc/passwd"}})", "/collectors/publisher"},
                          Case{R"({"collectors": {"ads": ""}})", "/collectors/ads"},
                          Case{R"({"collectors": {"progression": 3}})", "/collectors/progression"},
                          Case{R"({"collectors": []})", "/collectors"},
                          Case{R"({"outboxLimit": 0})", "/outboxLimit"},
                          Case{R"({"batchSize": 1.5})", "/batchSize"},
                          Case{R"({"gdprRequired": 1})", "/gdprRequired"}}) {
        try {
            AnalyticsSettings::Parse(c.text, "settings/Analytics.json");
            // ADD_FAILURE lets the loop go on to the remaining cases, where FAIL would leave the
            // test.
            ADD_FAILURE() << c.text << " was taken";
        } catch (const DataError& e) {
            EXPECT_EQ(e.file(), "settings/Analytics.json");
            EXPECT_EQ(e.where(), c.where) << e.what();
        }
    }
    const AnalyticsSettings s = AnalyticsSettings::Parse(
        R"({"collectors": {"publisher": "https://c.example/p", "standard": ""}, "gdprRequired": true, "batchSize": 7})",
        "f");
    EXPECT_EQ(s.CollectorFor("publisher"), "https://c.example/p");
    EXPECT_EQ(s.CollectorFor("standard"), "");
    EXPECT_TRUE(s.gdprRequired);
    EXPECT_EQ(s.batchSize, 7u);
}

TEST(AnalyticsSettings, CollectorOptionSetsOneServiceOrAll) {
    AnalyticsSettings s;
    EXPECT_EQ(s.ApplyCollectorOption("http://127.0.0.1:9000/events"), "");
    // An option with no service name in front sets the address for every service.
    for (std::string_view service : AnalyticsSettings::Services())
        EXPECT_EQ(s.CollectorFor(service), "http://127.0.0.1:9000/events") << service;
    // Only the first = separates service from address, so the one in a=b stays part of
    // progression's address.
    EXPECT_EQ(s.ApplyCollectorOption("progression=http://127.0.0.1:9001/p?a=b"), "");
    EXPECT_EQ(s.CollectorFor("progression"), "http://127.0.0.1:9001/p?a=b");
    // Naming progression left the address publisher got from the general option alone.
    EXPECT_EQ(s.CollectorFor("publisher"), "http://127.0.0.1:9000/events");
    EXPECT_EQ(s.ApplyCollectorOption("publisher="), "--collector publisher=: expected an address");
    EXPECT_EQ(s.ApplyCollectorOption("http://a b"), "--collector http://a b: an address has no spaces or control characters");
}

}  // namespace
}  // namespace loom
