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
#include <sstream>
#include <string>
#include <thread>

#include "tests/integration/app/ProgramRun.h"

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
// one's progress is never wound back. Once the first is gone (however it ended), the store opens again.
TEST_F(ProgressLoss, ASecondGameOnTheSameStoreIsRefused) {
    const std::string store = Path("store.db");
    StoreAtLevel24(store);
    const pid_t first = StartProgram({"--headless", "--bot", "--frames", "100000000", "--store", store});
    ASSERT_GT(first, 0);

    // Wait until the first game holds the store: the kernel lists its lock on the lock file. (Trying the
    // lock from here could make the first game find it taken.)
    bool held = false;
    for (int attempt = 0; attempt < 1200 && !held; ++attempt) {
        held = LockHeld(store + ".lock");
        if (!held) std::this_thread::sleep_for(std::chrono::milliseconds(50));
    }
    const Outcome second = RunProgram("--headless --frames 600 --bot --store " + store);
    kill(first, SIGKILL);
    waitpid(first, nullptr, 0);
    ASSERT_TRUE(held) << "the first game never took the store";
    EXPECT_EQ(second.status, 2) << second.out;
    EXPECT_EQ(second.out, "--store: " + store + ": the store is in use by another running game (" + store +
                              ".lock is locked); one game at a time\n");
    EXPECT_GE(std::stoi(Level(store)), 24) << "progress was wound back";

    const Outcome after = RunProgram("--headless --frames 30 --store " + store);
    EXPECT_EQ(after.status, 0) << after.out;
}

}  // namespace
}  // namespace loomline::testing
