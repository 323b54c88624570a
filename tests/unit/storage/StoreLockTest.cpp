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

TEST(StoreLock, WithNoPlaceForItsFileItIsUnavailable) {
    TempFolder folder;
    TempFolder::WriteBytes(folder / "plain-file", "not a folder");
    EXPECT_EQ(StoreLock(folder / "plain-file" / "store.db").state(), StoreLock::State::Unavailable);
}

}  // namespace
}  // namespace loom
