// SIGINT and SIGTERM stop a run as closing the window does, with stdout going to a file: every finished
// run the store counts is in the log (its buffered tail is written, not lost), the log ends with a whole
// line, and the exit status is the shell's for an interrupted process (128 + the signal).
#include <gtest/gtest.h>

#include <signal.h>
#include <fcntl.h>
#include <spawn.h>
#include <sys/wait.h>
#include <unistd.h>

#include <chrono>
#include <string>
#include <thread>
#include <vector>

#include "tests/integration/app/ProgramTest.h"

extern char** environ;

namespace loomline::testing {
namespace {

using StopSignal = ProgramTest;

// The program started with stdout and stderr to `log`; its process id, or -1.
pid_t Start(const std::vector<std::string>& args, const std::string& log) {
    std::vector<char*> argv;
    std::string exe = LOOM_EXE;
    argv.push_back(exe.data());
    std::vector<std::string> copies = args;
    for (std::string& a : copies) argv.push_back(a.data());
    argv.push_back(nullptr);
    posix_spawn_file_actions_t files;
    posix_spawn_file_actions_init(&files);
    posix_spawn_file_actions_addopen(&files, STDOUT_FILENO, log.c_str(), O_WRONLY | O_CREAT | O_TRUNC, 0644);
    posix_spawn_file_actions_adddup2(&files, STDOUT_FILENO, STDERR_FILENO);
    pid_t pid = -1;
    if (posix_spawn(&pid, exe.c_str(), &files, nullptr, argv.data(), environ) != 0) pid = -1;
    posix_spawn_file_actions_destroy(&files);
    return pid;
}

int StoredInt(const std::string& store, const std::string& key) {
    const std::string row = Rows(store, "SELECT ival FROM entries WHERE key = '" + key + "'");
    return row.empty() || row[0] == '<' ? 0 : std::stoi(row);
}

TEST_F(StopSignal, AStoppedRunKeepsTheWholeLogOfWhatTheStoreHolds) {
    for (const int sig : {SIGINT, SIGTERM}) {
        const std::string name = std::to_string(sig);
        const std::string store = Path(name + ".db"), log = Path(name + ".log");
        const pid_t pid = Start({"--headless", "--bot", "--levels", "1000000", "--store", store}, log);
        ASSERT_GT(pid, 0);
        // Wait (without a deadline on the game's speed) until a few runs are stored; the log has not been
        // flushed to the file yet.
        for (int i = 0; i < 6000 && StoredInt(store, "Stats_PlayedGamesCount") < 3; ++i)
            std::this_thread::sleep_for(std::chrono::milliseconds(20));
        ASSERT_GE(StoredInt(store, "Stats_PlayedGamesCount"), 3) << "signal " << sig;
        kill(pid, sig);
        int raw = 0;
        ASSERT_EQ(waitpid(pid, &raw, 0), pid);
        ASSERT_TRUE(WIFEXITED(raw)) << "signal " << sig << " ended the process without its log";
        EXPECT_EQ(WEXITSTATUS(raw), 128 + sig);
        const std::string out = ReadFile(log);
        EXPECT_EQ(Occurrences(out, "GameMotor.FinishGame"), static_cast<std::size_t>(StoredInt(store, "Stats_PlayedGamesCount")))
            << "signal " << sig;
        EXPECT_EQ(out.back(), '\n') << "signal " << sig;
    }
}

}  // namespace
}  // namespace loomline::testing
