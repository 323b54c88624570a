// StoreLock: one running game per save store. Two processes on one store would each keep their own
// image and the last to write would wind the other's progress back, so the program takes this lock
// before it opens the store and refuses to run when another process holds it.
//
// The lock is an advisory flock() on "<store>.lock" beside the store file (never on the store itself,
// whose file SQLite locks its own way and which may be set aside). The operating system releases it when
// the process ends, however it ends, so a crashed game never leaves a store locked. The lock file itself
// stays; it holds nothing.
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

    explicit StoreLock(const std::filesystem::path& store);
    ~StoreLock();
    StoreLock(const StoreLock&) = delete;
    StoreLock& operator=(const StoreLock&) = delete;

    State state() const { return state_; }
    const std::filesystem::path& path() const { return path_; }

private:
    std::filesystem::path path_;
    int fd_ = -1;
    State state_ = State::Unavailable;
};

}  // namespace loom
