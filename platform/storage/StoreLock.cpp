// StoreLock: flock() on the lock file beside the resolved store, and on the store file itself.
#include "platform/storage/StoreLock.h"

#include <fcntl.h>
#include <sys/file.h>
#include <sys/stat.h>
#include <unistd.h>

#include <cerrno>

namespace loom {

namespace {

// 0 when locked; else the errno of the refusal (EWOULDBLOCK: another process holds it).
int TryLock(int fd) {
    int rc;
    do rc = ::flock(fd, LOCK_EX | LOCK_NB);
    while (rc != 0 && errno == EINTR);
    return rc == 0 ? 0 : errno;
}

bool SameFile(int fd, const std::filesystem::path& path) {
    struct stat a {}, b {};
    return ::fstat(fd, &a) == 0 && ::stat(path.c_str(), &b) == 0 && a.st_dev == b.st_dev && a.st_ino == b.st_ino;
}

}  // namespace

StoreLock::StoreLock(const std::filesystem::path& store) {
    std::error_code ec;
    store_ = std::filesystem::weakly_canonical(std::filesystem::absolute(store, ec), ec);
    if (ec || store_.empty()) store_ = store;
    path_ = store_;
    path_ += ".lock";
    if (path_.has_parent_path()) std::filesystem::create_directories(path_.parent_path(), ec);
    fd_ = ::open(path_.c_str(), O_RDWR | O_CREAT | O_CLOEXEC, 0644);
    if (fd_ < 0) return;
    if (const int refused = TryLock(fd_); refused != 0) {
        state_ = refused == EWOULDBLOCK ? State::InUse : State::Unavailable;
        ::close(fd_);
        fd_ = -1;
        return;
    }
    state_ = State::Held;
    HoldStore();
}

void StoreLock::HoldStore() {
    if (state_ != State::Held) return;
    if (storeFd_ >= 0 && SameFile(storeFd_, store_)) return;
    const int fd = ::open(store_.c_str(), O_RDONLY | O_CLOEXEC);
    if (fd < 0) return;  // not made yet: the open makes it, and holds it then
    if (TryLock(fd) == EWOULDBLOCK) {
        state_ = State::InUse;  // its lock file was removed under a running game
        ::close(fd);
        return;
    }
    if (storeFd_ >= 0) ::close(storeFd_);  // a file set aside: nothing of SQLite's is open on it any more
    storeFd_ = fd;
}

StoreLock::~StoreLock() {
    if (storeFd_ >= 0) ::close(storeFd_);
    if (fd_ >= 0) ::close(fd_);  // closing releases the lock
}

}  // namespace loom
