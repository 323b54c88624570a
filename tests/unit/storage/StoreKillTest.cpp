// A game killed at any moment keeps every frame it committed, and never half a frame. A child process
// plays frames as fast as it can, each writing several keys and deleting one; the test kills it with
// SIGKILL at random moments (seeded), reopens the file and checks it frame by frame.
#include <gtest/gtest.h>
#include <poll.h>
#include <signal.h>
#include <sqlite3.h>
#include <sys/wait.h>
#include <unistd.h>

#include <chrono>
#include <random>
#include <string>
#include <thread>

#include "platform/core/Log.h"
#include "platform/storage/SqliteKeyValueStore.h"
#include "tests/unit/storage/TempFolder.h"
#include "tests/support/ChildProcess.h"

namespace loom {
namespace {

std::string Key(const char* prefix, int frame) { return prefix + std::to_string(frame); }

// Frame n writes "frame" = n, "k<n>" = n, "f" = n / 2, "s" = "frame n" and "gone<n>", and deletes
// "gone<n-1>"; its outbox gets the event "e<n>" (number n) and loses frame n-1's, as if delivered.
// After the first commit it tells the parent through readyFd. Never returns.
[[noreturn]] void PlayFramesUntilKilled(const std::filesystem::path& file, int readyFd) {
    Log::SetConsole(Log::ConsoleMode::Silent);
    SqliteKeyValueStore store(file);
    if (!store.IsPersistent() || !store.SetAsidePath().empty()) _exit(3);
    for (int frame = store.GetInt("frame") + 1;; ++frame) {
        store.SetInt("frame", frame);
        store.SetInt(Key("k", frame), frame);
        store.SetFloat("f", static_cast<float>(frame) * 0.5f);
        store.SetString("s", Key("frame ", frame));
        store.SetInt(Key("gone", frame), frame);
        store.DeleteKey(Key("gone", frame - 1));
        store.outbox().Remove(store.outbox().Append("events", Key("e", frame)) - 1);
        store.Commit();
        if (readyFd >= 0) {
            char byte = 1;
            if (write(readyFd, &byte, 1) != 1) _exit(4);
            close(readyFd);
            readyFd = -1;
        }
    }
}

// Empty when frame is whole and alone in store, else the first thing that is wrong.
std::string CheckFrame(const KeyValueStore& store, int frame) {
    for (int n = 1; n <= frame; ++n)
        if (store.GetInt(Key("k", n), -1) != n) return "k" + std::to_string(n) + " missing or wrong";
    if (store.HasKey(Key("k", frame + 1))) return "a key of the next frame is there";
    if (store.GetFloat("f", -1.0f) != static_cast<float>(frame) * 0.5f) return "f is from another frame";
    if (store.GetString("s") != Key("frame ", frame)) return "s is from another frame";
    if (!store.HasKey(Key("gone", frame))) return "this frame's gone key is missing";
    if (store.HasKey(Key("gone", frame - 1))) return "the previous frame's gone key was not deleted";
    const StoreOutbox::Rows& events = store.outbox().rows();
    if (frame > 0 && (events.size() != 1 || events.begin()->first != frame || events.begin()->second.body != Key("e", frame)))
        return "the outbox does not hold exactly this frame's event";
    if (store.outbox().NextSequence() != frame + 1) return "the outbox's numbering is not this frame's";
    return {};
}

std::string IntegrityCheck(const std::filesystem::path& file) {
    sqlite3* db = nullptr;
    std::string verdict = "cannot open";
    sqlite3_stmt* stmt = nullptr;
    if (sqlite3_open_v2(file.c_str(), &db, SQLITE_OPEN_READWRITE, nullptr) == SQLITE_OK &&
        sqlite3_prepare_v2(db, "PRAGMA integrity_check", -1, &stmt, nullptr) == SQLITE_OK &&
        sqlite3_step(stmt) == SQLITE_ROW)
        verdict = reinterpret_cast<const char*>(sqlite3_column_text(stmt, 0));
    sqlite3_finalize(stmt);
    sqlite3_close(db);
    return verdict;
}

struct Round {
    pid_t child;
    int readyFd;
};

Round StartChild(const std::filesystem::path& file) {
    int fds[2];
    if (pipe(fds) != 0) return {-1, -1};
    pid_t child = fork();
    if (child == 0) {
        close(fds[0]);
        PlayFramesUntilKilled(file, fds[1]);
    }
    close(fds[1]);
    return {child, fds[0]};
}

// True when the child reported its first commit within the time limit.
bool WaitUntilReady(int readyFd) {
    pollfd ready = {readyFd, POLLIN, 0};
    char byte = 0;
    return poll(&ready, 1, 10000) == 1 && read(readyFd, &byte, 1) == 1;
}

TEST(StoreKill, KeepsEveryCommittedFrameAndNoHalfFrame) {
    LOOM_SKIP_WITHOUT_CHILD_PROCESSES();
    Log::SetConsole(Log::ConsoleMode::Silent);
    TempFolder folder;
    const std::filesystem::path file = folder / "store.db";
    std::mt19937 rng(20240611);
    int lastFrame = 0;
    for (int round = 0; round < 16; ++round) {
        SCOPED_TRACE("round " + std::to_string(round));
        // Every fourth round kills early, while the child may still be opening (and recovering) the file.
        const bool early = round % 4 == 3;
        Round r = StartChild(file);
        ASSERT_GT(r.child, 0);
        bool ready = early || WaitUntilReady(r.readyFd);
        std::this_thread::sleep_for(std::chrono::microseconds(rng() % (early ? 2000 : 15000)));
        kill(r.child, SIGKILL);
        int status = 0;
        waitpid(r.child, &status, 0);
        close(r.readyFd);
        ASSERT_TRUE(ready) << "the child never committed a frame";
        ASSERT_TRUE(WIFSIGNALED(status) && WTERMSIG(status) == SIGKILL) << "the child ended by itself: " << status;

        Log::ClearRecord();
        SqliteKeyValueStore store(file);
        ASSERT_TRUE(store.IsPersistent());
        EXPECT_TRUE(store.SetAsidePath().empty());
        EXPECT_TRUE(Log::Record().empty()) << Log::Record()[0].text;
        ASSERT_EQ(IntegrityCheck(file), "ok");
        const int frame = store.GetInt("frame");
        if (early) EXPECT_GE(frame, lastFrame);
        else EXPECT_GT(frame, lastFrame) << "the commit the child reported is lost";
        ASSERT_EQ(CheckFrame(store, frame), "") << "at frame " << frame;
        lastFrame = frame;
    }
    RecordProperty("frames", lastFrame);
}

}  // namespace
}  // namespace loom
