// The player's progress through the real program when the disk is against it: a file-size limit
// (`ulimit -f`, standing in for a full disk) at open and in mid-session, two games on one store, a folder
// named as the store. Each test checks what the store holds afterwards.
#include <fcntl.h>
#include <gtest/gtest.h>
#include <signal.h>
#include <spawn.h>
#include <sys/stat.h>
#include <unistd.h>

#include <chrono>
#include <functional>
#include <sstream>
#include <string>
#include <thread>

#include "tests/integration/app/ProgramTest.h"

extern char** environ;

namespace loomline::testing {
namespace {

using ProgressLoss = ProgramTest;

// A store whose player has finished level 24 (written as the program writes it, rollback journal: no
// -wal beside it, as a cleanly closed store leaves it).
void StoreAtLevel24(const std::string& store) {
    ASSERT_EQ(RunSql(store, std::string(kStoreSchema) +
                                "INSERT INTO entries VALUES ('Stats_MaxFinishedLevel', 1, 24, NULL, NULL), "
                                "('Stats_LastFinishedLevel', 1, 24, NULL, NULL), ('GemsCount', 1, 9, NULL, NULL)"),
              "");
}

// Whether some process holds a flock() on `file`, as /proc/locks lists them ("FLOCK ... MAJ:MIN:INODE").
bool LockHeld(const std::string& file) {
    struct stat st {};
    if (stat(file.c_str(), &st) != 0) return false;
    const std::string inode = ":" + std::to_string(st.st_ino) + " ";
    std::istringstream locks(ReadFile("/proc/locks"));
    for (std::string line; std::getline(locks, line);)
        if (line.find("FLOCK") != std::string::npos && line.find(inode) != std::string::npos) return true;
    return false;
}

std::string Level(const std::string& store) {
    return Rows(store, "SELECT ival FROM entries WHERE key = 'Stats_MaxFinishedLevel'");
}

// With no room to write even SQLite's shared-memory file, the store cannot be opened for saving: it is
// kept exactly as it is, the game plays on from what it holds, and at the end the program says how much
// could not be saved and exits 1.
TEST_F(ProgressLoss, AStoreThatCannotBeWrittenAtOpenIsKeptAndTheLossIsReported) {
    const std::string store = Path("store.db");
    StoreAtLevel24(store);
    const std::string before = ReadFile(store);
    // The output is a pipe, which a file-size limit does not reach.
    const Outcome o =
        RunCommand("ulimit -f 0; exec " + std::string(LOOM_EXE) + " --headless --bot --levels 2 --store " + store);
    EXPECT_EQ(o.status, 1) << o.out;
    EXPECT_NE(o.out.find("cannot be opened for saving"), std::string::npos) << o.out;
    EXPECT_NE(o.out.find("Current Level: 25\n"), std::string::npos) << "plays from what the store holds\n" << o.out;
    EXPECT_NE(o.out.find("could not be saved and are lost"), std::string::npos) << o.out;
    EXPECT_TRUE(ReadFile(store) == before) << "the store file changed";
    EXPECT_EQ(FilesNamed("corrupt"), 0) << "a healthy store was set aside";
    EXPECT_EQ(Level(store), "24\n");
}

// A limit reached in mid-session: the failing save is reported once, kept, retried on later frames, and
// the progress gets saved once there is room again (the full write-ahead log is folded into the file).
TEST_F(ProgressLoss, ASaveThatFailsInMidSessionIsRetriedUntilItIsSaved) {
    const std::string store = Path("store.db");
    // 96 blocks: 48 KiB in the 512-byte blocks of Debian's sh (96 KiB in bash's): room for SQLite's
    // 32 KiB shared-memory file and a few frames of write-ahead log, not for four levels of saves.
    const Outcome o =
        RunCommand("ulimit -f 96; exec " + std::string(LOOM_EXE) + " --headless --bot --levels 4 --store " + store);
    EXPECT_EQ(o.status, 0) << o.out;
    EXPECT_NE(o.out.find("could not save"), std::string::npos) << "the limit was never reached\n" << o.out;
    EXPECT_NE(o.out.find("saving again"), std::string::npos) << o.out;
    EXPECT_EQ(o.out.find("could not be saved and are lost"), std::string::npos) << o.out;
    EXPECT_EQ(Level(store), "4\n");
}

// One running game per store: a second one is refused with one line naming the store, and the first
// one's progress is never wound back. The store is the same whatever name reaches it (a link to the file
// or to its folder), and it stays held when its lock file is removed. Once the first is gone (however it
// ended), the store opens again.
TEST_F(ProgressLoss, ASecondGameOnTheSameStoreIsRefused) {
    struct Case {
        const char* name;
        std::function<std::string(const fs::path& dir)> second;  // the store as the second game names it
    };
    const Case cases[] = {
        {"the same path", [](const fs::path& d) { return (d / "saves" / "store.db").string(); }},
        {"a link to the file",
         [](const fs::path& d) {
             fs::create_symlink(d / "saves" / "store.db", d / "link.db");
             return (d / "link.db").string();
         }},
        {"a link to its folder",
         [](const fs::path& d) {
             fs::create_directory_symlink(d / "saves", d / "elsewhere");
             return (d / "elsewhere" / "store.db").string();
         }},
        {"its lock file removed",
         [](const fs::path& d) {
             fs::remove(d / "saves" / "store.db.lock");
             return (d / "saves" / "store.db").string();
         }},
    };
    const std::string exe = LOOM_EXE;
    for (const Case& c : cases) {
        fs::remove_all(dir / "saves");
        fs::remove_all(dir / "link.db");
        fs::remove_all(dir / "elsewhere");
        fs::create_directory(dir / "saves");
        const std::string store = Path("saves/store.db");
        StoreAtLevel24(store);
        // The progress: what a run writes when it ends (the first game writes the level's seed itself).
        const std::string progress =
            "SELECT * FROM entries WHERE key LIKE 'Stats%' OR key IN ('GemsCount', 'diamond') ORDER BY key";
        const std::string before = Rows(store, progress);
        // The first game waits for a touch that never comes, so nothing of its own moves the level.
        const char* args[] = {exe.c_str(), "--headless", "--frames", "100000000", "--store", store.c_str(), nullptr};
        posix_spawn_file_actions_t quiet;
        posix_spawn_file_actions_init(&quiet);
        posix_spawn_file_actions_addopen(&quiet, 1, "/dev/null", O_WRONLY, 0);
        posix_spawn_file_actions_addopen(&quiet, 2, "/dev/null", O_WRONLY, 0);
        pid_t first = 0;
        ASSERT_EQ(posix_spawn(&first, exe.c_str(), &quiet, nullptr, const_cast<char**>(args), environ), 0);
        posix_spawn_file_actions_destroy(&quiet);

        // Wait until the first game holds the store: the kernel lists its locks on the lock file and on
        // the store file. (Trying the lock from here could make the first game find it taken.)
        bool held = false;
        for (int attempt = 0; attempt < 1200 && !held; ++attempt) {
            held = LockHeld(store + ".lock") && LockHeld(store);
            if (!held) std::this_thread::sleep_for(std::chrono::milliseconds(50));
        }
        const std::string named = c.second(dir);
        // Let in, the bot would win a level and write it.
        const Outcome second = RunProgram("--headless --bot --levels 1 --store " + named);
        kill(first, SIGKILL);
        waitpid(first, nullptr, 0);
        ASSERT_TRUE(held) << c.name << ": the first game never took the store";
        EXPECT_EQ(second.status, 2) << c.name << "\n" << second.out;
        // Named as typed, and as the real file when that was a link; never by its lock file.
        const std::string real = fs::canonical(store).string();
        EXPECT_EQ(second.out, "--store: " + named + ": the store" + (named == real ? "" : " (" + real + ")") +
                                  " is in use by another running game; close that game first, one game at a time\n")
            << c.name;
        EXPECT_EQ(Rows(store, progress), before) << c.name << ": the second game wrote";
        EXPECT_EQ(Level(store), "24\n") << c.name;

        const Outcome after = RunProgram("--headless --frames 30 --store " + named);
        EXPECT_EQ(after.status, 0) << c.name << "\n" << after.out;
    }
}

}  // namespace
}  // namespace loomline::testing
