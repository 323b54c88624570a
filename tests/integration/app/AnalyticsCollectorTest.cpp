// The game delivering its analytics to a collector the test runs on a free loopback port: three levels
// arrive as the expected sequence per service, and a game killed while a batch waits for its answer
// delivers everything after a restart, each event once; a store kept in memory only still sends. A bad
// --collector value is refused in one line.
// Desktop only: the browser build starts no program and has no collector of its own.
#ifndef __EMSCRIPTEN__
#include <signal.h>
#include <sys/wait.h>

#include <chrono>
#include <map>
#include <regex>
#include <set>
#include <thread>

#include <nlohmann/json.hpp>

#include "tests/integration/app/ProgramTest.h"
#include "tools/collector/AnalyticsCollector.h"

namespace loomline::testing {
namespace {

using Json = nlohmann::json;

// An event as "<event> <level> <status>" (publisher, progression) or "<event>" (app events).
std::string Short(const Json& e) {
    std::string s = e.at("event").get<std::string>();
    if (e.contains("level")) s += " " + e["level"].get<std::string>();
    if (e.contains("data") && e["data"].contains("status")) s += " " + e["data"]["status"].get<std::string>();
    return s;
}

std::map<std::string, std::vector<Json>> ByService(const std::vector<std::string>& lines) {
    std::map<std::string, std::vector<Json>> by;
    for (const std::string& line : lines) {
        Json e = Json::parse(line);
        by[e.at("service").get<std::string>()].push_back(std::move(e));
    }
    return by;
}

std::vector<std::string> Lines(const fs::path& file) {
    std::vector<std::string> lines;
    std::ifstream in(file);
    for (std::string line; std::getline(in, line);)
        if (!line.empty()) lines.push_back(line);
    return lines;
}

// Every event of the local records in a folder.
std::vector<std::string> Recorded(const fs::path& folder) {
    std::vector<std::string> lines;
    for (const auto& entry : fs::directory_iterator(folder))
        if (entry.path().filename().string().starts_with("analytics"))
            for (std::string& line : Lines(entry.path())) lines.push_back(std::move(line));
    return lines;
}

// What each outside service must have received, from the bot's summary of each run in a log.
std::map<std::string, std::vector<std::string>> ExpectedFromRuns(const std::string& log) {
    std::map<std::string, std::vector<std::string>> expected;
    expected["app_events"] = {"activate_app"};
    const std::regex run(R"(run \d+: level (\d+), template \w+, (win|fail),)");
    for (std::sregex_iterator m(log.begin(), log.end(), run), end; m != end; ++m) {
        const std::string level = (*m)[1], won = (*m)[2];
        expected["publisher"].push_back("level_started " + level);
        expected["publisher"].push_back((won == "win" ? "level_completed " : "level_failed ") + level);
        expected["progression"].push_back("progression " + level + " Start");
        expected["progression"].push_back("progression " + level + (won == "win" ? " Complete" : " Fail"));
    }
    return expected;
}

class Collecting : public ProgramTest {};

TEST_F(Collecting, ThreeLevelsArriveAsTheExpectedSequencePerService) {
    loom::tools::AnalyticsCollector collector({.output = dir / "collected.jsonl"});
    const Outcome o = RunProgram("--headless --bot --levels 3 --store " + Path("store.db") + " --collector " +
                                 collector.url());
    ASSERT_EQ(o.status, 0) << o.out;

    const auto expected = ExpectedFromRuns(o.out);
    ASSERT_EQ(expected.at("publisher").size(), 6u) << o.out;

    const auto collected = ByService(collector.Taken());
    for (const auto& [service, sequence] : expected) {
        std::vector<std::string> got;
        for (const Json& e : collected.at(service)) got.push_back(Short(e));
        EXPECT_EQ(got, sequence) << service;
    }
    // The two reports of a completion agree: the score is the dress percentage rounded.
    const std::vector<Json>& publisher = collected.at("publisher");
    const std::vector<Json>& progression = collected.at("progression");
    for (std::size_t i = 0; i < publisher.size(); ++i) {
        if (publisher[i]["event"] != "level_completed") continue;
        EXPECT_EQ(progression[i]["data"]["score"].get<int>(),
                  static_cast<int>(std::nearbyint(publisher[i]["data"]["Dress"].get<double>())));
    }
    // Every service, the standard one included, got exactly what the game recorded, in order.
    const auto recorded = ByService(Recorded(dir));
    ASSERT_EQ(recorded.size(), 4u);
    for (const auto& [service, events] : recorded) EXPECT_EQ(collected.at(service), events) << service;
    EXPECT_EQ(Rows(Path("store.db"), "SELECT count(*) FROM analytics_outbox"), "0\n") << "everything was taken";
}

TEST_F(Collecting, AGameKilledWhileABatchWaitsForItsAnswerDeliversEverythingOnceAfterARestart) {
    const std::string store = Path("store.db");
    int port = 0;
    std::size_t takenBeforeKill = 0;
    {
        // Each batch is kept at once and answered late: a kill in between leaves it taken but unanswered.
        loom::tools::AnalyticsCollector slow({.output = dir / "collected.jsonl", .answerDelay = std::chrono::milliseconds(400)});
        port = slow.port();
        const pid_t game = StartProgram({"--headless", "--bot", "--levels", "1000", "--store", store, "--collector", slow.url()});
        ASSERT_GT(game, 0);
        for (int wait = 0; wait < 2000 && slow.Batches() < 3; ++wait) std::this_thread::sleep_for(std::chrono::milliseconds(5));
        kill(game, SIGKILL);
        waitpid(game, nullptr, 0);
        ASSERT_GE(slow.Batches(), 3u) << "the game never delivered";
        takenBeforeKill = slow.Taken().size();
    }
    // What the killed game recorded; the restart records afresh.
    const fs::path killed = dir / "killed";
    fs::create_directory(killed);
    for (const auto& entry : fs::directory_iterator(dir))
        if (entry.path().filename().string().starts_with("analytics"))
            fs::rename(entry.path(), killed / entry.path().filename());

    loom::tools::AnalyticsCollector collector({.port = port, .output = dir / "collected.jsonl"});
    const Outcome restart = RunProgram("--headless --frames 60 --store " + store + " --collector " + collector.url());
    ASSERT_EQ(restart.status, 0) << restart.out;

    std::set<std::string> ids;
    for (const std::string& line : Lines(dir / "collected.jsonl"))
        EXPECT_TRUE(ids.insert(Json::parse(line).at("id").get<std::string>()).second) << "twice: " << line;
    EXPECT_GE(collector.Duplicates(), 1u) << "the unanswered batch came again and was known";
    EXPECT_GT(ids.size(), takenBeforeKill) << "the restart delivered what waited";
    EXPECT_EQ(Rows(store, "SELECT count(*) FROM analytics_outbox"), "0\n");
    // Every event the killed game recorded arrived, but for those of its last frame with events, which
    // may not have been committed (that frame's progress is gone with it too).
    std::int64_t lastFrame = 0;
    const std::vector<std::string> before = Recorded(killed);
    for (const std::string& line : before) lastFrame = std::max(lastFrame, Json::parse(line).at("frame").get<std::int64_t>());
    for (const std::string& line : before) {
        const Json e = Json::parse(line);
        if (e.at("frame").get<std::int64_t>() >= lastFrame) continue;
        EXPECT_TRUE(ids.contains(e.at("id").get<std::string>())) << line;
    }
    for (const std::string& line : Recorded(dir))
        EXPECT_TRUE(ids.contains(Json::parse(line).at("id").get<std::string>())) << line;
}

// Saves that fail for a while (a file-size limit reached mid-session) hold the events back with the
// progress; once saving works again every event arrives once, in order.
TEST_F(Collecting, EventsWaitThroughFailingSavesAndArriveOnce) {
    loom::tools::AnalyticsCollector collector({});
    const Outcome o = RunCommand("ulimit -f 96; exec " + std::string(LOOM_EXE) + " --headless --bot --levels 4 --store " +
                                 Path("store.db") + " --collector publisher=" + collector.url());
    ASSERT_EQ(o.status, 0) << o.out;
    EXPECT_NE(o.out.find("could not save"), std::string::npos) << "the limit was never reached\n" << o.out;
    const auto collected = ByService(collector.Taken());
    std::vector<std::string> got;
    for (const Json& e : collected.at("publisher")) got.push_back(Short(e));
    EXPECT_EQ(got, ExpectedFromRuns(o.out).at("publisher"));
    EXPECT_EQ(collector.Duplicates(), 0u);
}

// A store that keeps progress in memory only has no file for the events to wait for: they are sent all
// the same, and one line says that they are not kept across restarts. The foreign file stays as it was.
TEST_F(Collecting, WithAStoreInMemoryOnlyEventsAreSentAndSaidToBeNotKept) {
    const std::string foreign = Path("notes.db");
    ASSERT_EQ(RunSql(foreign, "CREATE TABLE notes (text TEXT); INSERT INTO notes VALUES ('mine');"), "");
    fs::create_directory(dir / "cwd");
    struct Case {
        std::string what, start, store;
    };
    const std::string exe = LOOM_EXE;
    for (const Case& c : {Case{"no data folder", "cd " + Path("cwd") + " && env -u HOME -u XDG_DATA_HOME " + exe, ""},
                          Case{"a file that is not ours", exe, " --store " + foreign}}) {
        loom::tools::AnalyticsCollector collector({});
        const Outcome o = RunCommand(c.start + " --headless --bot --levels 2" + c.store + " --collector " + collector.url());
        EXPECT_EQ(o.status, 1) << c.what << ": the progress was not saved\n" << o.out;
        EXPECT_EQ(Occurrences(o.out, "the save store keeps nothing across restarts, so events are sent from memory"), 1u)
            << c.what << "\n" << o.out;
        const auto expected = ExpectedFromRuns(o.out);
        ASSERT_EQ(expected.at("publisher").size(), 4u) << c.what << "\n" << o.out;
        const auto collected = ByService(collector.Taken());
        for (const auto& [service, sequence] : expected) {
            std::vector<std::string> got;
            if (collected.contains(service))
                for (const Json& e : collected.at(service)) got.push_back(Short(e));
            EXPECT_EQ(got, sequence) << c.what << ": " << service;
        }
        EXPECT_EQ(collector.Duplicates(), 0u) << c.what;
    }
    EXPECT_TRUE(fs::is_empty(dir / "cwd"));
    EXPECT_EQ(Rows(foreign, "SELECT name FROM sqlite_master"), "notes\n") << "no outbox in a file that is not ours";
    EXPECT_EQ(Rows(foreign, "SELECT text FROM notes"), "mine\n");
}

TEST_F(Collecting, ABadCollectorIsRefusedInOneLine) {
    struct Case {
        std::string value, line;
    };
    for (const Case& c : {Case{"ftp://127.0.0.1/x", "--collector ftp://127.0.0.1/x: expected an http:// or https:// address\n"},
                          Case{"ads=http://127.0.0.1:1/", "--collector ads=http://127.0.0.1:1/: unknown service ads (known: publisher, progression, app_events, standard)\n"}}) {
        const Outcome o = RunProgram("--headless --frames 1 --store " + Path("store.db") + " --collector " + c.value);
        EXPECT_EQ(o.status, 2) << c.value;
        EXPECT_EQ(o.out, c.line);
    }
    EXPECT_FALSE(fs::exists(Path("store.db"))) << "nothing was opened";
}

}  // namespace
}  // namespace loomline::testing
#endif
