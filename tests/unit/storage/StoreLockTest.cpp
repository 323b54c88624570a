// One running game per store: a second holder of the same store's lock is refused until the first one
// lets go (as the operating system does when a process ends), and the lock never touches the store.
#include <gtest/gtest.h>

#include <optional>

#include "platform/storage/StoreLock.h"
#include "tests/unit/storage/TempFolder.h"

namespace loom {
namespace {

TEST(StoreLock, ASecondHolderIsRefusedUntilTheFirstLetsGo) {
#ifdef __EMSCRIPTEN__
    // The browser's file system has no locks; the page's Web Lock keeps a store to one tab
    // (tests/web/saves.test.mjs).
    GTEST_SKIP() << "no file locks in the browser build";
#endif
    TempFolder folder;
    const auto store = folder / "store.db";
    std::optional<StoreLock> first(std::in_place, store);
    EXPECT_EQ(first->state(), StoreLock::State::Held);
    EXPECT_EQ(first->path(), folder / "store.db.lock");
    EXPECT_EQ(StoreLock(store).state(), StoreLock::State::InUse);
    EXPECT_EQ(StoreLock(folder / "other.db").state(), StoreLock::State::Held);
    first.reset();
    EXPECT_EQ(StoreLock(store).state(), StoreLock::State::Held);
    EXPECT_FALSE(std::filesystem::exists(store));
}

// The lock goes with the store, not with the name it was reached by: another path to the same file, or
// the same path after the lock file was removed, meets the running game's lock.
TEST(StoreLock, TheSameStoreByAnotherNameOrWithoutItsLockFileIsRefused) {
#ifdef __EMSCRIPTEN__
    GTEST_SKIP() << "no file locks in the browser build";
#endif
    namespace fs = std::filesystem;
    struct Case {
        const char* name;
        fs::path (*second)(const TempFolder& folder, const StoreLock& first);
    };
    const Case cases[] = {
        {"a symbolic link to the file",
         [](const TempFolder& f, const StoreLock&) {
             fs::create_symlink(f / "saves" / "store.db", f / "link.db");
             return f / "link.db";
         }},
        {"a symbolic link to its folder",
         [](const TempFolder& f, const StoreLock&) {
             fs::create_directory_symlink(f / "saves", f / "elsewhere");
             return f / "elsewhere" / "store.db";
         }},
        {"a path with dots", [](const TempFolder& f, const StoreLock&) { return f / "saves" / ".." / "saves" / "store.db"; }},
        {"a hard link",
         [](const TempFolder& f, const StoreLock&) {
             fs::create_hard_link(f / "saves" / "store.db", f / "hard.db");
             return f / "hard.db";
         }},
        {"its lock file removed",
         [](const TempFolder& f, const StoreLock& first) {
             fs::remove(first.path());
             return f / "saves" / "store.db";
         }},
    };
    for (const Case& c : cases) {
        TempFolder folder;
        fs::create_directory(folder / "saves");
        TempFolder::WriteBytes(folder / "saves" / "store.db", "progress");
        StoreLock first(folder / "saves" / "store.db");
        ASSERT_EQ(first.state(), StoreLock::State::Held) << c.name;
        const fs::path second = c.second(folder, first);
        EXPECT_EQ(StoreLock(second).state(), StoreLock::State::InUse) << c.name;
        EXPECT_EQ(TempFolder::ReadBytes(folder / "saves" / "store.db"), "progress") << c.name;
    }
}

// A store the open has only just made is held from then on.
TEST(StoreLock, AStoreMadeAfterTheLockIsHeldOnceTheStoreIsOpen) {
#ifdef __EMSCRIPTEN__
    GTEST_SKIP() << "no file locks in the browser build";
#endif
    TempFolder folder;
    StoreLock first(folder / "store.db");
    ASSERT_EQ(first.state(), StoreLock::State::Held);
    TempFolder::WriteBytes(folder / "store.db", "new");
    first.HoldStore();
    std::filesystem::remove(first.path());
    EXPECT_EQ(StoreLock(folder / "store.db").state(), StoreLock::State::InUse);
}

TEST(StoreLock, WithNoPlaceForItsFileItIsUnavailable) {
    TempFolder folder;
    TempFolder::WriteBytes(folder / "plain-file", "not a folder");
    EXPECT_EQ(StoreLock(folder / "plain-file" / "store.db").state(), StoreLock::State::Unavailable);
}

}  // namespace
}  // namespace loom
