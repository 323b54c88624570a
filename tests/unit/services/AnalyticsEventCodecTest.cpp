// An analytics event as one JSON line: written in place, byte for byte what the JSON library writes for
// the same object (member order, number digits, escapes), and read back as it was.
#include <gtest/gtest.h>

#include <cmath>
#include <limits>
#include <string>
#include <vector>

#include <nlohmann/json.hpp>

#include "platform/services/AnalyticsEventCodec.h"

namespace loom {
namespace {

// The event as the JSON library's object, the reference for the text.
std::string LibraryText(const AnalyticsEvent& e) {
    // The library's default object keeps its members sorted by key, so the order of the
    // assignments below has no effect on the text: "data" comes out first although it is set last.
    nlohmann::json j;
    if (!e.id.empty()) j["id"] = e.id;
    j["service"] = e.service;
    j["event"] = e.name;
    // A screen visit names its screen even when that name is empty, and its level is never
    // written; any other event gets "level" only when it has one.
    if (e.name == AnalyticsEvent::kScreenVisit) j["screen"] = e.screenName;
    else if (!e.levelName.empty()) j["level"] = e.levelName;
    j["frame"] = e.frame;
    j["time"] = e.time;
    if (!e.data.empty()) {
        nlohmann::json data = nlohmann::json::object();
        // The visit assigns each value under its own type, so an integer 63 prints as 63 while a
        // double 5 would print as 5.0.
        for (const auto& entry : e.data) std::visit([&](const auto& v) { data[entry.first] = v; }, entry.second);
        j["data"] = data;
    }
    return j.dump();
}

// Leaves id and screenName unset; a test that needs them fills them in afterwards.
AnalyticsEvent Event(std::string service, std::string name, std::string level, std::int64_t frame, double time,
                     AnalyticsEventData data = {}) {
    AnalyticsEvent e;
    e.service = std::move(service);
    e.name = std::move(name);
    e.levelName = std::move(level);
    e.frame = frame;
    e.time = time;
    e.data = std::move(data);
    return e;
}

TEST(AnalyticsEventCodec, WritesWhatTheJsonLibraryWrites) {
    AnalyticsEvent visit = Event("standard", "screen_visit", "", 15, 0.24999999999999997);
    visit.screenName = "Win";
    AnalyticsEvent kept = Event("publisher", "level_completed", "4", 301, 5.0, {{"Dress", 62.5}});
    kept.id = "5f0c1a2b3c4d5e6f-17";
    // JSON has no NaN or infinity; the library writes null for both, and the encoder has to match
    // that.
    const double nan = std::numeric_limits<double>::quiet_NaN();
    // The values stress the number and escape rules: a float widened to double brings extra
    // digits, and -0.0 keeps its sign. The literal is split after \x07 because the "e" of "end" is
    // a hex digit and would be read into the escape.
    const std::vector<AnalyticsEvent> events = {
        visit,
        kept,
        Event("standard", "level_fail", "", 0, 0.0),  // no level: no member
        Event("progression", "progression", "12", 1708, 28.46666666666633,
              {{"score", std::int64_t{63}}, {"status", std::string("Complete")}}),
        Event("publisher", "level_completed", "1", -3, -0.0, {{"Dress", static_cast<double>(62.749458f)}}),
        Event("app_events", "numbers", "7", std::numeric_limits<std::int64_t>::max(), 1e21,
              {{"big", 1.7976931348623157e308}, {"small", 5e-324}, {"tenth", 0.1 + 0.2}, {"whole", 1e15},
               {"huge", 1e16}, {"tiny", 1e-5}, {"nan", nan}, {"inf", -INFINITY}, {"no", false}, {"yes", true},
               {"min", std::numeric_limits<std::int64_t>::min()}}),
        Event("standard", "text", "a \"quoted\" \\ level", 1, 1.5,
              {{"controls", std::string("tab\tnew\nline\rfeed\fback\bbell\x07" "end\x1f")}, {"", std::string()},
               {"key \"with\" quotes", std::string("/slash/ and \x7f")}}),
        Event("standard", "utf8", "Türkçe İ", 2, 2.0, {{"ğ", std::string("ş ü ö ç")}}),
    };
    for (const AnalyticsEvent& e : events) EXPECT_EQ(EncodeAnalyticsEvent(e), LibraryText(e)) << e.name;
    // A fixed text besides the library's: it pins the sorted members and the ".0" on a whole
    // double.
    EXPECT_EQ(EncodeAnalyticsEvent(kept), R"({"data":{"Dress":62.5},"event":"level_completed","frame":301,)"
                                          R"("id":"5f0c1a2b3c4d5e6f-17","level":"4","service":"publisher","time":5.0})");
}

TEST(AnalyticsEventCodec, AppendsToABufferAndReadsBackAsWritten) {
    AnalyticsEvent e = Event("progression", "progression", "3", 99, 1.25, {{"status", std::string("Start")}});
    fmt::memory_buffer out;
    // This overload adds to the buffer and writes no line end, so the caller puts the '\n' between
    // events.
    EncodeAnalyticsEvent(e, out);
    out.push_back('\n');
    EncodeAnalyticsEvent(e, out);
    const std::string text = fmt::to_string(out);
    const std::string line = text.substr(0, text.find('\n'));
    EXPECT_EQ(text, line + "\n" + line);
    const AnalyticsEvent back = DecodeAnalyticsEvent(line);
    EXPECT_EQ(back.service, e.service);
    EXPECT_EQ(back.name, e.name);
    EXPECT_EQ(back.levelName, e.levelName);
    EXPECT_EQ(back.frame, e.frame);
    EXPECT_EQ(back.time, e.time);
    EXPECT_EQ(back.data, e.data);
}

// The byte 0xff occurs nowhere in valid UTF-8. The library's dump() throws type_error on it by
// default, and the encoder must throw the same type instead of writing a broken line.
TEST(AnalyticsEventCodec, TextThatIsNotUtf8IsRefused) {
    const AnalyticsEvent e = Event("standard", "level_fail", "bad \xff byte", 1, 1.0);
    EXPECT_THROW(EncodeAnalyticsEvent(e), nlohmann::json::type_error);
}

}  // namespace
}  // namespace loom
