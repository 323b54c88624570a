// The program's command line: the same store and the same input give the same log; a recorded session
// replays to the same log; bad input of every kind is refused in one line with status 2, before any
// frame runs and without touching the store.
#include <gtest/gtest.h>

#include <algorithm>
#include <cstdlib>
#include <string>

#include "tests/integration/app/ProgramTest.h"

namespace loomline::testing {
namespace {

using Program = ProgramTest;

TEST_F(Program, SameStoreAndInputGiveTheSameLog) {
    Write("in.txt", "screen 540 960 *10\ntouch 1 began 270 300\ntouch 1 moved 330 300 *40\ntouch 1 ended 330 300\n");
    const std::string common = " --headless --frames 600 --input " + Path("in.txt");
    Outcome a = RunProgram(common + " --store " + Path("a.db"));
    Outcome b = RunProgram(common + " --store " + Path("b.db"));
    ASSERT_EQ(a.status, 0) << a.out;
    EXPECT_NE(a.out.find("GameMotor.SetState: PLAYING"), std::string::npos);
    EXPECT_EQ(a.out, b.out);
}

TEST_F(Program, ARecordedBotSessionReplaysToTheSameLog) {
    Outcome played = RunProgram("--headless --bot --frames 1500 --store " + Path("a.db") + " --record " + Path("rec.txt"));
    ASSERT_EQ(played.status, 0) << played.out;
    ASSERT_TRUE(fs::exists(Path("rec.txt")));
    Outcome replayed = RunProgram("--headless --frames 1500 --store " + Path("b.db") + " --input " + Path("rec.txt"));
    ASSERT_EQ(replayed.status, 0) << replayed.out;
    EXPECT_EQ(played.out, replayed.out);
}

// The log without the screenshot shape's own closing line.
std::string GameLines(const std::string& out) {
    std::string lines;
    std::size_t at = 0;
    while (at < out.size()) {
        const std::size_t end = std::min(out.find('\n', at), out.size());
        const std::string line = out.substr(at, end - at);
        if (line.rfind("loomline: wrote ", 0) != 0) lines += line + "\n";
        at = end + 1;
    }
    return lines;
}

// A headless bot session replayed in the screenshot shape plays the same game: the same log up to that
// frame, and a picture that is not the idle one but exactly what the bot playing in that shape shows.
TEST_F(Program, ARecordedHeadlessBotSessionPlaysTheSameInTheScreenshotShape) {
    ASSERT_EQ(RunProgram("--headless --bot --frames 1200 --store " + Path("a.db") + " --record " + Path("rec.txt")).status, 0);
    const std::string replay = " --frames 900 --input " + Path("rec.txt");
    const Outcome headless = RunProgram("--headless" + replay + " --store " + Path("b.db"));
    const Outcome shot = RunProgram("--screenshot " + Path("replay.png") + replay + " --store " + Path("c.db"));
    const Outcome idle = RunProgram("--screenshot " + Path("idle.png") + " --frames 900 --store " + Path("d.db"));
    const Outcome watched = RunProgram("--screenshot " + Path("bot.png") + " --bot --frames 900 --store " + Path("e.db"));
    ASSERT_EQ(headless.status, 0) << headless.out;
    ASSERT_EQ(shot.status, 0) << shot.out;
    ASSERT_EQ(idle.status, 0) << idle.out;
    ASSERT_EQ(watched.status, 0) << watched.out;
    EXPECT_EQ(GameLines(shot.out), headless.out);
    EXPECT_NE(GameLines(idle.out), headless.out) << "the replay played something the idle run did not";
    EXPECT_NE(ReadFile(Path("replay.png")), ReadFile(Path("idle.png")));
    EXPECT_EQ(GameLines(watched.out), headless.out);
    EXPECT_EQ(ReadFile(Path("replay.png")), ReadFile(Path("bot.png")));
}

// The bot watched in a real window (under Xvfb) plays exactly the headless run: the same log, and the
// same touches written down.
TEST_F(Program, TheBotPlaysTheHeadlessRunInTheWindow) {
    if (std::system("command -v xvfb-run >/dev/null 2>&1") != 0) GTEST_SKIP() << "no xvfb-run";
    const std::string bot = " --bot --frames 240 --store ";
    // In the sanitizer build the window's leak check is off: the GL driver and the windowing libraries
    // the window loads at run time keep blocks in their own globals and are unloaded at exit, so the
    // checker finds those blocks unreachable (with unloading disabled it reports nothing). Every headless
    // test still checks the game's own blocks.
    const Outcome window = RunCommand("ASAN_OPTIONS=detect_leaks=0 xvfb-run -a " + std::string(LOOM_EXE) + bot +
                                      Path("a.db") + " --record " + Path("window.txt"));
    const Outcome headless = RunProgram("--headless" + bot + Path("b.db") + " --record " + Path("headless.txt"));
    ASSERT_EQ(window.status, 0) << window.out;
    ASSERT_EQ(headless.status, 0) << headless.out;
    EXPECT_NE(headless.out.find("GameMotor.SetState: PLAYING"), std::string::npos);
    // The window is the shape that opens a sound device; where there is none it says so in one line.
    std::string windowLog = window.out;
    const std::string noSound = "Audio: no sound device; the game plays silently\n";
    if (const auto at = windowLog.find(noSound); at != std::string::npos) windowLog.erase(at, noSound.size());
    EXPECT_EQ(windowLog, headless.out);
    EXPECT_EQ(ReadFile(Path("window.txt")), ReadFile(Path("headless.txt")));
}

// A scripted run in the window plays on when another program takes the focus on a display with no window
// manager (nothing would ever give the focus back): it ends after its frames.
TEST_F(Program, AScriptedWindowRunEndsAfterLosingTheFocus) {
#ifndef LOOM_TAKE_FOCUS
    GTEST_SKIP() << "built without X11";
#else
    if (std::system("command -v xvfb-run >/dev/null 2>&1") != 0) GTEST_SKIP() << "no xvfb-run";
    Write("in.txt", "screen 540 960\ntouch 1 began 270 300\ntouch 1 moved 300 300 *300\n");
    const std::string game = "ASAN_OPTIONS=detect_leaks=0 timeout 60 " + std::string(LOOM_EXE) +
                             " --frames 300 --input " + Path("in.txt") + " --store " + Path("a.db");
    // take_focus waits for the window, so the focus goes while the script is still playing.
    const Outcome o = RunCommand("xvfb-run -a sh -c '" + std::string(LOOM_TAKE_FOCUS) + " & thief=$!; " + game +
                                 "; status=$?; wait $thief || exit 3; exit $status'");
    EXPECT_EQ(o.status, 0) << o.out;
    EXPECT_NE(o.out.find("take_focus: focus taken"), std::string::npos) << o.out;
    EXPECT_NE(o.out.find("GameMotor.SetState: PLAYING"), std::string::npos) << o.out;
#endif
}

// --stats: the window prints its frame figures over every frame it ran when it ends.
TEST_F(Program, TheWindowPrintsItsFrameFiguresAtExitWithStats) {
    if (std::system("command -v xvfb-run >/dev/null 2>&1") != 0) GTEST_SKIP() << "no xvfb-run";
    const Outcome o = RunCommand("ASAN_OPTIONS=detect_leaks=0 xvfb-run -a " + std::string(LOOM_EXE) +
                                 " --bot --frames 90 --stats --store " + Path("a.db"));
    ASSERT_EQ(o.status, 0) << o.out;
    const std::size_t at = o.out.find("stats: 90 frames, ");
    ASSERT_NE(at, std::string::npos) << o.out;
    const std::string line = o.out.substr(at, o.out.find('\n', at) - at);
    for (const char* figure : {" fps (mean)", "frame p50 ", " p95 ", " max ", " draw calls", " triangles", "render scale "})
        EXPECT_NE(line.find(figure), std::string::npos) << figure << " in " << line;
}

TEST_F(Program, BadInputIsRefusedInOneLineWithStatus2) {
    Write("bad-input.txt", "-\ntouch 1 begun 10 10\n");
    Write("bad-scene.json", R"({"name": "Broken", "objects": [{"name": "A", "components": [{"type": "NoSuchThing"}]}]})");
    struct Case { std::string args, expected; };
    const Case cases[] = {
        {"--headless --frames -3", "--frames"},
        {"--headless --skill 2", "--skill"},
        {"--headless --input " + Path("missing.txt"), "--input"},
        {"--headless --input " + Path("bad-input.txt"), "bad-input.txt:2: touch phase"},
        {"--headless --scene " + Path("bad-scene.json"), "bad-scene.json: /objects/0/components/0/type"},
        {"--headless --scene " + Path("none.json"), "none.json: no such scene file"},
        {"--headless --no-such-flag", "--no-such-flag"},
    };
    for (const Case& c : cases) {
        Outcome o = RunProgram(c.args + " --store " + Path("store.db"));
        EXPECT_EQ(o.status, 2) << c.args << "\n" << o.out;
        EXPECT_NE(o.out.find(c.expected), std::string::npos) << c.args << "\n" << o.out;
        EXPECT_EQ(o.out.find("GameMotor"), std::string::npos) << "no frame ran: " << c.args;
    }
}

}  // namespace
}  // namespace loomline::testing
