// The local analytics event log: every standard event becomes one JSON line in the data folder, in the
// order sent, and reads back as sent.
#include <gtest/gtest.h>

#include <stdlib.h>

#include <filesystem>
#include <fstream>

#include "platform/core/Application.h"
#include "platform/core/Log.h"
#include "platform/services/AnalyticsEventLog.h"
#include "platform/services/AnalyticsService.h"

namespace loom {
namespace {

// The fixture makes a fresh temporary folder the application's data folder, so events sent through
// the static AnalyticsService land in its analytics.jsonl, and AnalyticsEventLog::Read parses them
// back. The data path is shared by the whole process, so TearDown puts the previous one back
// before it deletes the folder. The last test goes round the service and sends to a log built on
// its own path.
class AnalyticsLog : public ::testing::Test {
protected:
    void SetUp() override {
        // mkdtemp writes the folder's real name over the six X's, so the pattern has to be a
        // writable string and not a literal.
        std::string pattern = (std::filesystem::temp_directory_path() / "loom-analytics-XXXXXX").string();
        folder = mkdtemp(pattern.data());
        previousDataPath = Application::dataPath();
        Application::setDataPath(folder.string());
    }
    void TearDown() override {
        Application::setDataPath(previousDataPath);
        // With an error_code, remove_all reports a failed cleanup here instead of throwing out of
        // TearDown.
        std::error_code ec;
        std::filesystem::remove_all(folder, ec);
    }
    std::filesystem::path folder;
    std::string previousDataPath;
};

TEST_F(AnalyticsLog, StandardEventsAreAppendedToTheDataFolderAndReadBack) {
    // One bool, one 64-bit integer, one double and one string, so comparing with extra below
    // covers the round trip of all four.
    AnalyticsEventData extra = {{"flag", true}, {"count", std::int64_t{3}}, {"ratio", 0.5}, {"who", std::string("x")}};
    EXPECT_EQ(AnalyticsService::ScreenVisit("MainMenu"), AnalyticsResult::Ok);
    EXPECT_EQ(AnalyticsService::LevelFail("12", &extra), AnalyticsResult::Ok);
    EXPECT_EQ(AnalyticsService::LevelComplete("13"), AnalyticsResult::Ok);

    const std::filesystem::path file = folder / "analytics.jsonl";
    ASSERT_TRUE(std::filesystem::exists(file));
    std::vector<AnalyticsEvent> events = AnalyticsEventLog::Read(file);
    ASSERT_EQ(events.size(), 3u);
    EXPECT_EQ(events[0].name, "screen_visit");
    EXPECT_EQ(events[0].screenName, "MainMenu");
    EXPECT_EQ(events[1].name, "level_fail");
    EXPECT_EQ(events[1].levelName, "12");
    EXPECT_EQ(events[1].data, extra);
    EXPECT_EQ(events[2].name, "level_complete");
    EXPECT_EQ(events[2].levelName, "13");
    EXPECT_TRUE(events[2].data.empty());

    // Reading back with Read alone would miss a format change made in writer and reader together,
    // so the raw text is checked too.
    std::ifstream in(file);
    std::string first;
    std::getline(in, first);
    EXPECT_EQ(first.front(), '{');
    EXPECT_NE(first.find("\"screen\":\"MainMenu\""), std::string::npos);
}

TEST_F(AnalyticsLog, FollowsTheDataFolderWhenItChanges) {
    AnalyticsService::LevelFail("1");
    std::filesystem::path second = folder / "second";
    // The test never creates this folder itself, so the second event can be read back only if it
    // is made along the way.
    Application::setDataPath(second.string());
    AnalyticsService::LevelFail("2");
    EXPECT_EQ(AnalyticsEventLog::Read(folder / "analytics.jsonl").size(), 1u);
    ASSERT_EQ(AnalyticsEventLog::Read(second / "analytics.jsonl").size(), 1u);
    EXPECT_EQ(AnalyticsEventLog::Read(second / "analytics.jsonl")[0].levelName, "2");
}

TEST_F(AnalyticsLog, AMissingFileHasNoEventsAndABadLineNamesItself) {
    EXPECT_TRUE(AnalyticsEventLog::Read(folder / "none.jsonl").empty());
    // The first line is valid, so the error must count lines from 1 and reach 2. The temporary
    // stream closes at the end of this statement, which puts the text in the file before Read
    // opens it.
    std::ofstream(folder / "bad.jsonl") << "{\"event\":\"level_fail\",\"level\":\"1\"}\nnot json\n";
    try {
        AnalyticsEventLog::Read(folder / "bad.jsonl");
        FAIL() << "a bad line must be reported";
    } catch (const std::runtime_error& e) {
        EXPECT_NE(std::string(e.what()).find("bad.jsonl: line 2"), std::string::npos) << e.what();
    }
}

TEST_F(AnalyticsLog, AnUnwritableFolderIsReportedAsAFailedWrite) {
    std::ofstream(folder / "file") << "x";
    AnalyticsEventLog log(folder / "file" / "analytics.jsonl");  // a file where a folder should be
    // Cleared so that the count below covers these three sends alone.
    Log::ClearRecord();
    for (int i = 0; i < 3; ++i) EXPECT_EQ(log.Send(AnalyticsEvent{}), AnalyticsResult::WriteFailed);
    // Said once, not once per event.
    ASSERT_EQ(Log::Record().size(), 1u);
    EXPECT_EQ(Log::Record()[0].text, "Analytics: cannot write " + (folder / "file" / "analytics.jsonl").string());
}

}  // namespace
}  // namespace loom
