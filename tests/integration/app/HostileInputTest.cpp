// Hostile and unlucky input through the real program, one table each for stores, scene data, and
// command lines with input scripts. Every row says what went in, the exit status, the one line the
// program says about it, and what the store holds afterwards: what it held before, for the rows it is
// about (a short run still writes the level's seed and history).
#include <gtest/gtest.h>

#include <fstream>
#include <fmt/format.h>
#include <functional>
#include <nlohmann/json.hpp>
#include <string>
#include <vector>

#include "tests/integration/app/ProgramTest.h"

namespace loomline::testing {
namespace {

using Hostile = ProgramTest;

// The rows of these keys, and every row of a table other than entries.
std::string Kept(const std::string& store, const std::string& keys) {
    // The keys text is pasted straight into the SQL, so callers pass quoted names separated by
    // commas. In a database without an entries table this query cannot be prepared and Rows gives
    // "<bad query>", before and after alike; had the program added the table, the text would
    // change and the comparison would fail. The second query lists table names only, so rows of
    // other tables need their own check.
    return Rows(store, "SELECT * FROM entries WHERE key IN (" + keys + ") ORDER BY key") +
           Rows(store, "SELECT name FROM sqlite_master WHERE type = 'table' AND name != 'entries' ORDER BY name");
}

// Each row gets its own store file, filled by RunSql, photographed with Kept, opened by a short
// run without bot or input, and photographed again. The two pictures must be equal, even where the
// program showed a corrected value on screen.
TEST_F(Hostile, StoresWithValuesTypesAndRowsTheGameCannotUseStartAndKeepThem) {
    struct Case {
        const char* name;
        std::string sql;   // run on a fresh file (with our table unless the row makes its own)
        std::string keys;  // the rows that must come out as they went in
        int status;
        // Searched for anywhere in the output. The newline that ends "Current Level: 1\n" matters:
        // without it the text would also match level 10 or 100.
        std::string line;  // what the program says about it
    };
    // A std::string, because the rows below join it to literals with +, which two plain character
    // pointers do not allow.
    const std::string ours = kStoreSchema;
    // The level shown is the stored one plus one, held within 1 and 2147483647: 2147483646 gives
    // 2147483647, and 2147483647 stays there instead of wrapping. The large values are picked to
    // look harmless when cut to 32 bits: 4294967291 would become -5, and 4294967296 would become
    // template 0, which exists. The text '25' is not converted, so that store starts at level 1.
    const Case cases[] = {
        {"negative level", ours + "INSERT INTO entries VALUES ('Stats_MaxFinishedLevel', 1, -5, NULL, NULL)",
         "'Stats_MaxFinishedLevel'", 0, "Current Level: 1\n"},
        {"level -1", ours + "INSERT INTO entries VALUES ('Stats_MaxFinishedLevel', 1, -1, NULL, NULL)",
         "'Stats_MaxFinishedLevel'", 0, "Current Level: 1\n"},
        {"level below the int limit", ours + "INSERT INTO entries VALUES ('Stats_MaxFinishedLevel', 1, 2147483646, NULL, NULL)",
         "'Stats_MaxFinishedLevel'", 0, "Current Level: 2147483647\n"},
        {"level at the int limit", ours + "INSERT INTO entries VALUES ('Stats_MaxFinishedLevel', 1, 2147483647, NULL, NULL)",
         "'Stats_MaxFinishedLevel'", 0, "Current Level: 2147483647\n"},
        {"64-bit level", ours + "INSERT INTO entries VALUES ('Stats_MaxFinishedLevel', 1, 4294967291, NULL, NULL)",
         "'Stats_MaxFinishedLevel'", 0, "Current Level: 2147483647\n"},
        {"level stored as text", ours + "INSERT INTO entries VALUES ('Stats_MaxFinishedLevel', 3, NULL, NULL, '25')",
         "'Stats_MaxFinishedLevel'", 0, "Current Level: 1\n"},
        {"replayed template beyond the list",
         ours + "INSERT INTO entries VALUES ('level1Before', 1, 4294967296, NULL, NULL), "
                "('lastLevelNotCompleted', 1, 0, NULL, NULL)",
         "'lastLevelNotCompleted'", 0, "Sonleveli yüklüyorum"},
        {"a newer build's value type", ours + "INSERT INTO entries VALUES ('Skin', 9, 3, NULL, NULL)", "'Skin'", 0,
         "1 entries of a newer build are kept as they are"},
        {"a newer build's column and table",
         "CREATE TABLE entries (key TEXT PRIMARY KEY NOT NULL, type INTEGER NOT NULL, ival INTEGER, fval REAL, "
         "sval TEXT, note TEXT); CREATE TABLE outbox (id INTEGER PRIMARY KEY, body TEXT);"
         "INSERT INTO entries VALUES ('Stats_Highscore', 1, 40, NULL, NULL, 'kept');"
         "INSERT INTO outbox VALUES (1, 'unsent')",
         "'Stats_Highscore'", 0, "GameMotor.SetState: PLAYING"},
        {"another program's database", "CREATE TABLE players (name TEXT); INSERT INTO players VALUES ('a')", "''", 1,
         "is not a save store of this game"},
    };
    // Numbers the files from store1.db in the order of the rows. The outbox check after the loop
    // names a file by this number, so a row inserted before that case must be matched there.
    int n = 0;
    for (const Case& c : cases) {
        const std::string file = "store" + std::to_string(++n) + ".db";
        const std::string store = Path(file);
        ASSERT_EQ(RunSql(store, c.sql), "") << c.name;
        // Has to be read before the program starts, since the run may write to the same file.
        const std::string before = Kept(store, c.keys);
        const Outcome o = RunProgram("--headless --frames 120 --store " + store);
        EXPECT_EQ(o.status, c.status) << c.name << "\n" << o.out;
        EXPECT_NE(o.out.find(c.line), std::string::npos) << c.name << "\n" << o.out;
        EXPECT_EQ(Kept(store, c.keys), before) << c.name;
        // The ".db" inside the name keeps the search for store1.db.corrupt from matching
        // store10.db.corrupt.
        EXPECT_EQ(FilesNamed(file + ".corrupt"), 0) << c.name << ": a usable file was set aside";
    }
    // The ninth row is the one with the extra column and table. Kept has shown only that outbox
    // still exists; this shows that its row survived too.
    EXPECT_EQ(Rows(Path("store9.db"), "SELECT * FROM outbox"), "1|unsent\n");
}

// One more game, or one more diamond, on top of 2147483647 would wrap to a negative number in 32
// bits. The bot finishes a level so that the end-of-run additions really take place.
TEST_F(Hostile, CountersAtTheirLimitStayThereWhenARunEnds) {
    const std::string store = Path("store.db");
    ASSERT_EQ(RunSql(store, std::string(kStoreSchema) +
                                "INSERT INTO entries VALUES ('Stats_PlayedGamesCount', 1, 2147483647, NULL, NULL), "
                                "('GemsCount', 1, 2147483647, NULL, NULL), ('CoinsCount', 1, 2147483647, NULL, NULL), "
                                "('diamond', 1, 2147483647, NULL, NULL)"),
              "");
    const Outcome o = RunProgram("--headless --bot --levels 1 --store " + store);
    ASSERT_EQ(o.status, 0) << o.out;
    // Unchanged counters would also come out of a run that never reached them. This line in the
    // output shows that the played-games count was handled.
    EXPECT_NE(o.out.find("StoragePlayedGamesCountChanged"), std::string::npos) << o.out;
    // SQLite compares text by bytes by default, so capitals sort before small letters and diamond
    // comes last in the expected text.
    EXPECT_EQ(Rows(store, "SELECT key, ival FROM entries WHERE key IN ('CoinsCount', 'GemsCount', "
                          "'Stats_PlayedGamesCount', 'diamond') ORDER BY key"),
              "CoinsCount|2147483647\nGemsCount|2147483647\nStats_PlayedGamesCount|2147483647\ndiamond|2147483647\n");
    // The run's playing time is counted into the total.
    EXPECT_GT(std::stod(Rows(store, "SELECT fval FROM entries WHERE key = 'Stats_TotalPlayDuration'")), 5.0);
}

// A counter stored below zero is read as zero, so a run's earnings are added to nothing rather than to
// a debt, and the played-games count and playing time start again from zero.
TEST_F(Hostile, NegativeCountersReadAsZeroWhenARunEnds) {
    const std::string store = Path("store.db");
    // The coins and diamonds hold the lowest 32-bit integer. The playing time of -1e30 is so large
    // that adding a few seconds to it as a double would leave it exactly as it was, so only a
    // reset to zero can give a sensible total.
    ASSERT_EQ(RunSql(store, std::string(kStoreSchema) +
                                "INSERT INTO entries VALUES ('Stats_PlayedGamesCount', 1, -7, NULL, NULL), "
                                "('GemsCount', 1, -5, NULL, NULL), ('CoinsCount', 1, -2147483648, NULL, NULL), "
                                "('diamond', 1, -2147483648, NULL, NULL), ('Stats_TotalPlayDuration', 2, NULL, -1e30, NULL)"),
              "");
    const Outcome o = RunProgram("--headless --bot --levels 1 --store " + store);
    ASSERT_EQ(o.status, 0) << o.out;
    // -7 is read as 0 and the run adds 1. Counting on from the stored value would give -6.
    EXPECT_EQ(Rows(store, "SELECT ival FROM entries WHERE key = 'Stats_PlayedGamesCount'"), "1\n");
    for (const char* key : {"GemsCount", "CoinsCount", "diamond"}) {
        // Rows ends the value with a newline, at which std::stoll stops. A missing row gives empty
        // text, for which std::stoll throws and the test fails.
        const std::string v = Rows(store, std::string("SELECT ival FROM entries WHERE key = '") + key + "'");
        EXPECT_GE(std::stoll(v), 0) << key;
        // What one level earns is far below this bound, while a negative value that wrapped around
        // would land near 2147483647 and still pass the check for zero or more.
        EXPECT_LT(std::stoll(v), 100000) << key;
    }
    // The total must lie between five seconds and an hour: above the lower bound the run's time
    // was counted, below the upper one nothing absurd was carried over.
    const double total = std::stod(Rows(store, "SELECT fval FROM entries WHERE key = 'Stats_TotalPlayDuration'"));
    EXPECT_GT(total, 5.0);
    EXPECT_LT(total, 3600.0);
}

// The game scene with one change, written beside the test; returns its path.
std::string SceneWith(const fs::path& dir, const std::string& name, const std::function<void(nlohmann::json&)>& change) {
    std::ifstream in(std::string(LOOM_SOURCE_DIR) + "/assets/scenes/Game.json");
    // Parsing throws when the file cannot be read or is not JSON, so a missing scene fails the
    // test here and not later in the program.
    nlohmann::json scene = nlohmann::json::parse(in);
    change(scene);
    const std::string path = (dir / (name + ".json")).string();
    // The stream is a temporary, destroyed at the end of this statement, which flushes and closes
    // the file. The program can therefore read the whole scene as soon as this function returns.
    std::ofstream(path) << scene.dump(1);
    return path;
}

// The component of `type` in the scene, and its JSON pointer.
nlohmann::json& Component(nlohmann::json& scene, const std::string& type, std::string* pointer = nullptr) {
    auto& objects = scene["objects"];
    // The test for "components" comes before any indexing because operator[] on a changeable JSON
    // object inserts a null for a missing key, which would alter the scene being searched.
    for (std::size_t i = 0; i < objects.size(); ++i)
        for (std::size_t k = 0; objects[i].contains("components") && k < objects[i]["components"].size(); ++k)
            if (objects[i]["components"][k]["type"] == type) {
                // Both indexes count from zero, as JSON pointers do: the second component of the
                // fourth object is /objects/3/components/1.
                if (pointer) *pointer = "/objects/" + std::to_string(i) + "/components/" + std::to_string(k);
                return objects[i]["components"][k];
            }
    // Throwing makes a renamed component type fail the test with its name, instead of leaving a
    // row that changes nothing.
    throw std::runtime_error("no " + type + " in the game scene");
}

TEST_F(Hostile, SceneDataWithBadIndexesIsRefusedBeforeTheFirstFrame) {
    // Taken from the unchanged scene, yet right for every row below, because the changes touch
    // values inside a component and move no object or component.
    std::string spawner, manager;
    int templates = 0;  // however many the game ships
    {
        nlohmann::json scene = nlohmann::json::parse(std::ifstream(std::string(LOOM_SOURCE_DIR) + "/assets/scenes/Game.json"));
        templates = static_cast<int>(Component(scene, "LevelSpawner", &spawner)["preBuiltTemplates"].size());
        Component(scene, "LevelManager", &manager);
    }
    // The highest valid index is one less than the count: with 12 templates the message says 0 to
    // 11 and has 12.
    const std::string range = fmt::format("expected a template index from 0 to {} (preBuiltTemplates has {})", templates - 1,
                                          templates);
    struct Case {
        const char* name;
        std::function<void(nlohmann::json&)> change;
        std::string line;
    };
    // The indexes sit just outside the range on both sides: the template count itself and -1. The
    // pool row puts a valid 0 first, so the message has to name element 1 and not merely the list.
    // The colour row stops at "to" because the test does not work out the last colour index.
    const Case cases[] = {
        {"template beyond the list",
         [templates](nlohmann::json& s) { Component(s, "LevelSpawner")["levelSpawnIndexes"][1] = templates; },
         spawner + "/levelSpawnIndexes/1: " + range + ", got " + std::to_string(templates)},
        {"negative template", [](nlohmann::json& s) { Component(s, "LevelSpawner")["levelSpawnIndexes"][0] = -1; },
         spawner + "/levelSpawnIndexes/0: " + range + ", got -1"},
        {"pooled template beyond the list",
         [templates](nlohmann::json& s) { Component(s, "LevelSpawner")["levelPoolIndexes"] = {0, templates + 3}; },
         spawner + "/levelPoolIndexes/1: " + range + ", got " + std::to_string(templates + 3)},
        {"no templates", [](nlohmann::json& s) { Component(s, "LevelSpawner")["preBuiltTemplates"] = nlohmann::json::array(); },
         spawner + "/preBuiltTemplates: expected at least one level template"},
        {"a null template", [](nlohmann::json& s) { Component(s, "LevelSpawner")["preBuiltTemplates"][2] = nullptr; },
         spawner + "/preBuiltTemplates/2: expected a level template, got null"},
        {"colour beyond the list", [](nlohmann::json& s) { Component(s, "LevelManager")["colorIndexes"][3] = 99; },
         manager + "/colorIndexes/3: expected a colour index from 0 to"},
    };
    // One store serves all the rows, and its picture is taken once, because a refused scene must
    // leave it untouched. The stored gems give the comparison something that could be lost.
    const std::string store = Path("store.db");
    ASSERT_EQ(RunSql(store, std::string(kStoreSchema) + "INSERT INTO entries VALUES ('GemsCount', 1, 7, NULL, NULL)"), "");
    const std::string before = Rows(store, "SELECT * FROM entries ORDER BY key");
    int n = 0;
    for (const Case& c : cases) {
        const std::string scene = SceneWith(dir, "scene" + std::to_string(++n), c.change);
        const Outcome o = RunProgram("--headless --frames 60 --store " + store + " --scene " + scene);
        EXPECT_EQ(o.status, 2) << c.name << "\n" << o.out;
        EXPECT_NE(o.out.find(scene + ": " + c.line), std::string::npos) << c.name << "\n" << o.out;
        // The state machine's log lines carry this word, so its absence shows that the scene was
        // refused before play began.
        EXPECT_EQ(o.out.find("GameMotor"), std::string::npos) << c.name << ": a frame ran";
        // The whole entries table is compared, not chosen keys as in the store test: with no frame
        // run, not even the seed or history may be written.
        EXPECT_EQ(Rows(store, "SELECT * FROM entries ORDER BY key"), before) << c.name;
    }
}

TEST_F(Hostile, StartUpDoesNotDependOnTheOrderOfObjectsInTheScene) {
    // Only the order changes; the objects themselves stay the same. The run must still reach the
    // finish, which needs the components to have found each other.
    const std::string scene = SceneWith(dir, "reordered", [](nlohmann::json& s) {
        auto& objects = s["objects"];
        std::reverse(objects.begin(), objects.end());  // the level manager (and the views) before the state machine
    });
    const Outcome o = RunProgram("--headless --bot --levels 1 --store " + Path("store.db") + " --scene " + scene);
    ASSERT_EQ(o.status, 0) << o.out;
    EXPECT_NE(o.out.find("Current Level: 1\n"), std::string::npos) << o.out;
    EXPECT_NE(o.out.find("GameMotor.FinishGame"), std::string::npos) << o.out;
}

TEST_F(Hostile, CommandLinesAndInputScriptsAreRefusedInOneShortLine) {
    Write("long-word.txt", "touch 0 began 1 1\ntouch 0 " + std::string(1 << 20, 'x') + " 1 1\n");
    // A hex escape in C++ takes in every hex digit that follows, so "\x07oops" works only because
    // o is not one. The bytes would clear a terminal and ring its bell if they were printed raw.
    Write("control-bytes.txt", "touch 0 \x1b[2J\x07oops 1 1\n");
    Write("huge-screen.txt", "screen 99999999999 960\n");
    // 4294967296 is one past the 32-bit range and would turn into finger 0 if it were cut down.
    Write("huge-finger.txt", "touch 4294967296 began 1 1\n");
    fs::create_directory(dir / "folder");
    // A file inside the folder shows later whether the folder was emptied or replaced.
    Write("folder/keep.txt", "mine");
    struct Case {
        std::string args;
        int status;
        std::string line;
        // Also decides which checks apply: a refused command line must print exactly one short
        // line and leave the table alone, while a run that only fails to write its output at the
        // end may do neither.
        bool runs;  // frames run, so the store changes
    };
    // /dev/zero never ends and holds no newline, so reading it stops only because of the line
    // limit. /dev/full opens normally and fails on writing, so those two rows do run their frames
    // and exit with 1 instead of 2. The doubled backslashes in the control-bytes row expect the
    // escape spelled out as visible text.
    const Case cases[] = {
        {"--headless --bot --skill nan", 2, "--skill: expected a number from 0 to 1, got nan", false},
        {"--headless --bot --skill inf", 2, "--skill: expected a number from 0 to 1, got inf", false},
        {"--headless --bot --skill -inf", 2, "--skill: expected a number from 0 to 1, got -inf", false},
        {"--headless --bot --bot-seed 0", 2, "--bot-seed: Value 0 not in range 1 to 4294967295", false},
        {"--headless --bot --bot-seed 4294967296", 2, "--bot-seed: Value 4294967296 not in range 1 to 4294967295", false},
        {"--headless --bot --bot-seed -7", 2, "--bot-seed: Value -7 not in range 1 to 4294967295", false},
        {"--headless --bot --bot-seed 2x", 2, "--bot-seed: Value 2x not in range 1 to 4294967295", false},
        {"--headless --input /dev/zero", 2, "/dev/zero:1: line: longer than 4096 bytes", false},
        {"--headless --input " + Path("long-word.txt"), 2, "long-word.txt:2: line: longer than 4096 bytes", false},
        {"--headless --input " + Path("control-bytes.txt"), 2,
         "control-bytes.txt:1: touch phase: expected began, moved, ended or canceled, got \"\\x1b[2J\\x07oops\"", false},
        {"--headless --input " + Path("huge-screen.txt"), 2,
         "huge-screen.txt:1: screen width: too large: at most 32768, got \"99999999999\"", false},
        {"--headless --input " + Path("huge-finger.txt"), 2, "huge-finger.txt:1: touch id: too large", false},
        {"--headless --frames 30 --record /dev/full", 1, "--record /dev/full: the input recording could not be written",
         true},
        {"--screenshot /dev/full --frames 2 --width 64 --height 64", 1,
         "--screenshot: /dev/full: could not be written: No space left on device", true},
        {"--check-levels /no/such/file.json", 2, "/no/such/file.json: no such file", false},
    };
    const std::string store = Path("store.db");
    ASSERT_EQ(RunSql(store, std::string(kStoreSchema) + "INSERT INTO entries VALUES ('GemsCount', 1, 7, NULL, NULL)"), "");
    for (const Case& c : cases) {
        // Read again for every row, since the rows that run frames change the shared store for
        // those after them.
        const std::string before = Rows(store, "SELECT * FROM entries ORDER BY key");
        const Outcome o = RunProgram(c.args + " --store " + store);
        EXPECT_EQ(o.status, c.status) << c.args << "\n" << o.out;
        EXPECT_NE(o.out.find(c.line), std::string::npos) << c.args << "\n" << o.out;
        if (!c.runs) {
            // The first newline is also the last character, so there is one line and it is
            // complete.
            EXPECT_EQ(o.out.find('\n'), o.out.size() - 1) << "one line: " << c.args << "\n" << o.out;
            // Keeps a message from echoing the input at length, as the 1 MiB word would.
            EXPECT_LT(o.out.size(), 240u) << c.args;
            EXPECT_EQ(o.out.find('\x1b'), std::string::npos) << c.args;
            EXPECT_EQ(Rows(store, "SELECT * FROM entries ORDER BY key"), before) << c.args;
        }
        EXPECT_EQ(Rows(store, "SELECT ival FROM entries WHERE key = 'GemsCount'"), "7\n") << c.args;
    }

    // A folder named as the store is refused and left as it was.
    const Outcome o = RunProgram("--headless --frames 30 --store " + Path("folder"));
    EXPECT_EQ(o.status, 2) << o.out;
    EXPECT_NE(o.out.find("--store: " + Path("folder") + ": is a folder, expected a store file"), std::string::npos)
        << o.out;
    EXPECT_TRUE(fs::is_directory(dir / "folder"));
    EXPECT_EQ(ReadFile(Path("folder/keep.txt")), "mine");
    EXPECT_EQ(FilesNamed("corrupt"), 0);
    // Counts names directly in the test's folder that contain "folder", so a journal or renamed
    // copy beside it would raise the count above one.
    EXPECT_EQ(FilesNamed("folder"), 1) << "nothing beside the folder either";
}

// With no data folder at all (no HOME, no XDG_DATA_HOME, no --store) the game runs on memory and writes
// nothing anywhere: not the store, not the analytics log into the current folder.
TEST_F(Hostile, WithNoDataFolderNothingIsWritten) {
    // An empty folder to run in: a file written to a relative path would land here and be noticed.
    fs::create_directory(dir / "cwd");
    // RunCommand is used because the shell has to change folder and drop the two variables first.
    // The program's path must be absolute to be found after the cd.
    const Outcome o = RunCommand("cd " + Path("cwd") + " && env -u HOME -u XDG_DATA_HOME " + std::string(LOOM_EXE) +
                                 " --headless --bot --levels 1");
    // The level is played to its end, yet the exit status is 1, so a caller learns that the
    // progress is gone.
    EXPECT_EQ(o.status, 1) << "the progress was not saved\n" << o.out;
    EXPECT_NE(o.out.find("Store: no file to keep progress in; progress is kept in memory only"), std::string::npos)
        << o.out;
    EXPECT_NE(o.out.find("could not be saved and are lost"), std::string::npos) << o.out;
    EXPECT_TRUE(fs::is_empty(dir / "cwd"));
}

}  // namespace
}  // namespace loomline::testing
