// StoreLock: flock() on the lock file beside the store.
#include "platform/storage/StoreLock.h"

#include <fcntl.h>
#include <sys/file.h>
#include <unistd.h>

#include <cerrno>

namespace loom {

// Tries for the lock once, without waiting, and keeps it for as long as fd_ stays open; state_
// tells the outcome. After construction fd_ is non-negative only when the state is Held, so the
// destructor has nothing to close after a failure.
StoreLock::StoreLock(const std::filesystem::path& store) : path_(store) {
    path_ += ".lock";
    std::error_code ec;
    if (path_.has_parent_path()) std::filesystem::create_directories(path_.parent_path(), ec);
    fd_ = ::open(path_.c_str(), O_RDWR | O_CREAT | O_CLOEXEC, 0644);
    if (fd_ < 0) return;
    int rc;
    do rc = ::flock(fd_, LOCK_EX | LOCK_NB);
    while (rc != 0 && errno == EINTR);
    if (rc == 0) {
        state_ = State::Held;
        return;
    }
    // errno is read before close(), which may overwrite it.
    state_ = errno == EWOULDBLOCK ? State::InUse : State::Unavailable;
    ::close(fd_);
    fd_ = -1;
}

StoreLock::~StoreLock() {
    if (fd_ >= 0) ::close(fd_);  // closing releases the lock
}

}  // namespace loom
