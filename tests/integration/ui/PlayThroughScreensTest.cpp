// A person's session through the screens, played by the real program from an input script: level 1 to
// its finish, "next" on the finish screen, level 2 with a pause and a resume, out to the main menu, the
// settings screen with the music switched off, and play again. Every tap lands where the button is
// drawn on the 540 × 960 reference screen. The log shows each step and the store keeps what it should.
#include <gtest/gtest.h>

#include <fstream>
#include <regex>
#include <string>

#include "platform/storage/SqliteKeyValueStore.h"
#include "tests/integration/app/ProgramTest.h"

namespace loomline::testing {
namespace {

using PlayThroughScreens = ProgramTest;

// The first index of `needle` in `log` at or after `from` (npos when missing).
std::size_t After(const std::string& log, const std::string& needle, std::size_t from) {
    return from == std::string::npos ? std::string::npos : log.find(needle, from);
}

TEST_F(PlayThroughScreens, LevelOneNextLevelTwoPauseExitSettingsAndPlayAgain) {
    // Level 1 as the bot played it, touch for touch, up to the end of the run.
    const Outcome bot = RunProgram("--headless --bot --levels 1 --store " + Path("bot.db") + " --record " + Path("level1.txt"));
    ASSERT_EQ(bot.status, 0) << bot.out;
    std::smatch run;
    ASSERT_TRUE(std::regex_search(bot.out, run, std::regex("run 1: level 1, template \\w+, win, diamonds (\\d+), multiplier (\\d+)")))
        << bot.out;
    const int banked = std::stoi(run[1]) * std::stoi(run[2]);

    std::string script = ReadFile(Path("level1.txt"));
    script += "- *60\n" + Tap(270, 150);                       // "next" on the win panel
    script += "- *40\ntouch 8 began 270 300\n- *120\ntouch 8 ended 270 300\n";  // level 2 under way
    script += Tap(484, 898) + "- *60\n";                     // pause, and a second standing still
    script += Tap(270, 470) + "- *60\n";                     // resume on the pause panel
    script += Tap(56, 898) + "- *60\n";                      // home: out to the main menu
    script += Tap(70, 70) + "- *30\n";                       // the settings button
    script += Tap(406, 620) + "- *10\n";                     // music off
    script += Tap(270, 274) + "- *30\n";                     // done
    script += Tap(270, 250) + "- *60\n";                     // play
    Write("session.txt", script);

    const Outcome o = RunProgram("--headless --input " + Path("session.txt") + " --store " + Path("store.db"));
    ASSERT_EQ(o.status, 0) << o.out;
    const std::string& log = o.out;
    std::size_t at = log.find("GameMotor.FinishGame");
    ASSERT_NE(at, std::string::npos) << "level 1 ends";
    at = After(log, "GameMotor.StartGameInstantly", at);
    EXPECT_NE(at, std::string::npos) << "the finish screen's next button";
    at = After(log, "Current Level: 2", at);
    EXPECT_NE(at, std::string::npos);
    at = After(log, "GameMotor.SetState: PAUSED", at);
    EXPECT_NE(at, std::string::npos);
    at = After(log, "GameMotor.SetState: PLAYING", at);
    EXPECT_NE(at, std::string::npos) << "resumed";
    at = After(log, "GameMotor.ExitGame", at);
    EXPECT_NE(at, std::string::npos);
    at = After(log, "ViewMainController OnShow", at);
    EXPECT_NE(at, std::string::npos);
    at = After(log, "GameMotor.StartGame\n", at);
    EXPECT_NE(at, std::string::npos) << "the main menu's play button";
    EXPECT_NE(After(log, "GameMotor.SetState: PLAYING", at), std::string::npos);
    EXPECT_EQ(log.find("GameMotor.FinishGame", log.find("GameMotor.FinishGame") + 1), std::string::npos)
        << "no tap started or ended a run by reaching the game";

    loom::SqliteKeyValueStore store(Path("store.db"));
    EXPECT_EQ(store.GetInt("Stats_MaxFinishedLevel", -1), 1);
    EXPECT_EQ(store.GetInt("MusicEnabled", -1), 0);
    EXPECT_EQ(store.GetInt("SfxEnabled", 1), 1);
    EXPECT_EQ(store.GetInt("VibrationEnabled", 1), 1);
    EXPECT_EQ(store.GetInt("diamond", -1), banked);
}

}  // namespace
}  // namespace loomline::testing
