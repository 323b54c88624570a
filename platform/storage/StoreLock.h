// StoreLock: one running game per save store. Two processes on one store would each keep their own
// image and the last to write would wind the other's progress back, so the program takes this lock
// before it opens the store and refuses to run when another process holds it.
//
// The lock is keyed on the store's real identity, not on the path as typed: it is an advisory flock()
// on "<resolved store>.lock" (symbolic links followed, so a second name for the same store meets the
// same lock), and on the store file itself, which the running game holds open for as long as it runs
// (so removing the lock file lets no second game in, and neither does a hard link). SQLite's own locks
// are fcntl() locks, which flock() does not touch. The operating system releases both when the process
// ends, however it ends, so a crashed game never leaves a store locked. The lock file itself stays; it
// holds nothing.
#pragma once

#include <filesystem>

namespace loom {

class StoreLock {
public:
    enum class State {
        Held,        // this process is the store's one user
        InUse,       // another running process holds it
        Unavailable  // no lock file can be made (a read-only or missing folder): nothing will be saved anyway
    };

    // Takes both locks (the store file's when it exists already); InUse when either is held elsewhere.
    explicit StoreLock(const std::filesystem::path& store);
    ~StoreLock();
    StoreLock(const StoreLock&) = delete;
    StoreLock& operator=(const StoreLock&) = delete;

    // Once the store is open: holds the file now at the store's path too (the open may have made it,
    // or set a damaged one aside and made a new one).
    void HoldStore();

    State state() const { return state_; }
    // The store as it really is (links followed), and the lock file beside it.
    const std::filesystem::path& store() const { return store_; }
    const std::filesystem::path& path() const { return path_; }

private:
    std::filesystem::path store_;
    std::filesystem::path path_;
    int fd_ = -1;
    int storeFd_ = -1;  // kept open until the game is over: closing it would drop SQLite's own locks
    State state_ = State::Unavailable;
};

}  // namespace loom
