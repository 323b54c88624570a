// What a newcomer types wrong, through the real program: each row is refused before the first frame with
// status 2 and exactly one plain line on stderr that names the value and what was expected, nothing on
// stdout, and the store (and the folders named) as they were.
#include <gtest/gtest.h>

#include <string>

#include "tests/integration/app/ProgramTest.h"

namespace loomline::testing {
namespace {

using CommandLineMessages = ProgramTest;

TEST_F(CommandLineMessages, EachMistakeGetsOneLineNamingTheValueAndWhatWasExpected) {
    const std::string source = LOOM_SOURCE_DIR;
    const std::string assets = source + "/assets";
    const std::string d = dir.string();
    fs::create_directory(dir / "folder");
    struct Case {
        std::string args;  // after the program (an environment change before it, with `env`)
        std::string line;  // the whole of stderr, without its newline
    };
    const Case cases[] = {
        {"--headless --input /nonexistent", "loomline: --input: /nonexistent: no such file, expected an input script file"},
        {"--headless --input " + d + "/folder", "loomline: --input: " + d + "/folder: is a folder, expected an input script file"},
        {"--headless --scene /dev/null", "/dev/null: is not a regular file, expected a scene file"},
        {"--headless --scene " + d + "/folder", d + "/folder: is a folder, expected a scene file"},
        {"--headless --scene " + d + "/nothere.json", d + "/nothere.json: no such scene file"},
        {"--msaa abc", "loomline: --msaa: expected 0, 2, 4 or 8 samples, got abc"},
        {"--msaa 3", "loomline: --msaa: expected 0, 2, 4 or 8 samples, got 3"},
        {"--headless --bot --levels abc", "loomline: --levels: expected a whole number from 1 to 1000000, got abc"},
        {"--headless --frames 1e3", "loomline: --frames: expected a whole number from 0 to 100000000, got 1e3"},
        {"--headless --frames -1", "loomline: --frames: expected a whole number from 0 to 100000000, got -1"},
        {"--headless --width 540.5", "loomline: --width: expected a whole number from 16 to 8192, got 540.5"},
        {"--headless --levels 3", "loomline: --levels 3: counts the bot's finished runs, expected with --bot"},
        {"--assets " + assets + " --check-levels nothere.json",
         "nothere.json: no such file here or in " + assets + "/, expected a level template file"},
        {"--check-levels " + assets + "/levels", assets + "/levels: is a folder, expected a level template file"},
        {"--check-levels " + source + "/tests/fixtures/level/broken/UnknownTag.json",
         source + "/tests/fixtures/level/broken/UnknownTag.json: /children/2/tag: unknown tag \"Lava\" (the tags the game "
                  "declares: Untagged, MainCamera, PlatformFall, GroundPlatform, Obstacle, RopeCollectible, Diamond, Finish, Fail)"},
        {"--headless --store " + d + "/missing/deeper/store.db",
         "--store: " + d + "/missing/deeper/store.db: no such folder " + d +
             "/missing/deeper, expected a store file in an existing folder"},
        {"--screenshot " + d + "/missing/shot.png",
         "loomline: --screenshot: " + d + "/missing/shot.png: no such folder " + d +
             "/missing, expected a PNG file in an existing folder"},
        {"--screenshot " + d + "/folder", "loomline: --screenshot: " + d + "/folder: is a folder, expected a PNG file"},
        // scripts/play with no display and nothing to play.
        {"--frames 3", "loomline: no display to open the window on (DISPLAY and WAYLAND_DISPLAY are not set); "
                       "expected a display, or --headless with --bot or --input to play without one"},
    };
    const std::string store = Path("store.db");
    ASSERT_EQ(RunSql(store, std::string(kStoreSchema) + "INSERT INTO entries VALUES ('GemsCount', 1, 7, NULL, NULL)"), "");
    const std::string before = Rows(store, "SELECT * FROM entries ORDER BY key");
    for (const Case& c : cases) {
        // A row that names its own store keeps it; the others get the one made above.
        const std::string storeArg = c.args.find("--store") == std::string::npos ? " --store " + store : "";
        const Outcome o = RunCommand("(env -u DISPLAY -u WAYLAND_DISPLAY " + std::string(LOOM_EXE) + " " + c.args + storeArg +
                                     " 2>" + Path("err.txt") + " >" + Path("out.txt") + ")");
        EXPECT_EQ(o.status, 2) << c.args;
        EXPECT_EQ(ReadFile(Path("err.txt")), c.line + "\n") << c.args;
        EXPECT_EQ(ReadFile(Path("out.txt")), "") << c.args;
        EXPECT_EQ(Rows(store, "SELECT * FROM entries ORDER BY key"), before) << c.args;
    }
    EXPECT_FALSE(fs::exists(dir / "missing")) << "no folder was made for a store or a picture";
    EXPECT_TRUE(fs::is_empty(dir / "folder"));
}

}  // namespace
}  // namespace loomline::testing
