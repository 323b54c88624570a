// A completed level is never forfeited by leaving it during the walk to the podium: the home and pause
// buttons do nothing from the completion to the finish, and a game that ends then (the window closed)
// arrives at the podium first. Played by the real program: the bot's level 1 touch for touch up to a
// little after the level-complete line, then what the player does; each run finishes and banks the
// level exactly once, as the uninterrupted run does.
#include <gtest/gtest.h>

#include <regex>
#include <sstream>
#include <string>

#include "tests/integration/app/ProgramTest.h"

namespace loomline::testing {
namespace {

using LeavingAtThePodium = ProgramTest;

constexpr const char* kCompleted = "LevelEventsManager OnLevelCompleted";
// How long after the completion the player acts: well inside the walk to the podium.
constexpr int kAfterCompletion = 10;

// How many frames one line of an input script stands for ('*N' holds it for N), and the line without it.
int HeldFrames(std::string& line) {
    const std::size_t star = line.rfind(" *");
    if (star == std::string::npos) return 1;
    const int held = std::stoi(line.substr(star + 2));
    line.resize(star);
    return held;
}

int FrameCount(const std::string& script) {
    std::istringstream in(script);
    int frames = 0;
    for (std::string line; std::getline(in, line);) frames += HeldFrames(line);
    return frames;
}

// The first `frames` frames of an input script.
std::string FirstFrames(const std::string& script, int frames) {
    std::istringstream in(script);
    std::string out;
    for (std::string line; frames > 0 && std::getline(in, line);) {
        const int take = std::min(HeldFrames(line), frames);
        out += line + (take > 1 ? " *" + std::to_string(take) : "") + "\n";
        frames -= take;
    }
    return out;
}

constexpr const char* kProgress =
    "SELECT key, ival FROM entries WHERE key IN ('Stats_MaxFinishedLevel', 'Stats_LastFinishedLevel', "
    "'Stats_PlayedGamesCount', 'diamond', 'seed', 'lastLevelNotCompleted') ORDER BY key";

TEST_F(LeavingAtThePodium, HomePauseOrQuittingDuringTheWalkStillFinishesAndBanksTheLevelOnce) {
    const Outcome bot = RunProgram("--headless --bot --levels 1 --store " + Path("bot.db") + " --record " + Path("level1.txt"));
    ASSERT_EQ(bot.status, 0) << bot.out;
    std::smatch run;
    ASSERT_TRUE(std::regex_search(bot.out, run, std::regex("run 1: level 1, template \\w+, win, diamonds (\\d+), multiplier (\\d+)")))
        << bot.out;
    ASSERT_EQ(run[2], "10") << "the bot's level 1 ends on the top step and walks to the podium\n" << bot.out;
    const std::string banked = Rows(Path("bot.db"), kProgress);
    ASSERT_NE(banked.find("diamond|" + std::to_string(std::stoi(run[1]) * 10)), std::string::npos) << banked;
    const std::string level1 = ReadFile(Path("level1.txt"));

    // The first frame whose log has the completion line: the smallest replay that prints it.
    int lo = 1, hi = FrameCount(level1);
    while (lo < hi) {
        const int mid = (lo + hi) / 2;
        const Outcome o = RunProgram("--headless --input " + Path("level1.txt") + " --frames " + std::to_string(mid) +
                                     " --store " + Path("probe" + std::to_string(mid) + ".db"));
        if (o.out.find(kCompleted) != std::string::npos) hi = mid;
        else lo = mid + 1;
    }
    const int completed = lo;
    // The recording ends with the run's finish, at the podium.
    ASSERT_LT(completed + kAfterCompletion, FrameCount(level1))
        << "the run is still walking to the podium " << kAfterCompletion << " frames after its completion";

    struct Case {
        const char* name;
        std::string then;  // the input after the completion
        int frames;        // frames run after it (the script's end and then idle frames)
    };
    const Case cases[] = {
        {"home tapped", Tap(56, 898), 600},
        {"pause tapped", Tap(484, 898), 600},
        {"the game ends (the window closes)", "", 0},
    };
    for (const Case& c : cases) {
        const std::string name = std::string("case-") + std::to_string(&c - cases);
        Write(name + ".txt", FirstFrames(level1, completed + kAfterCompletion) + c.then);
        const std::string store = Path(name + ".db");
        const Outcome o = RunProgram("--headless --input " + Path(name + ".txt") + " --store " + store + " --frames " +
                                     std::to_string(completed + kAfterCompletion + c.frames));
        EXPECT_EQ(o.status, 0) << c.name << "\n" << o.out;
        EXPECT_EQ(Occurrences(o.out, "GameMotor.FinishGame"), 1u) << c.name << "\n" << o.out;
        EXPECT_EQ(o.out.find("GameMotor.ExitGame"), std::string::npos) << c.name;
        EXPECT_EQ(o.out.find("GameMotor.SetState: PAUSED"), std::string::npos) << c.name;
        EXPECT_EQ(Rows(store, kProgress), banked) << c.name;
    }
}

}  // namespace
}  // namespace loomline::testing
