// The browser's save store, run under node on the real file system: a commit that wrote something asks
// the page for one copy to IndexedDB, a commit with nothing new asks for none, and the store is one file
// at every moment (no write-ahead log or journal beside it), so a copy taken after any commit is a whole
// database. What it holds reads back after a reopen, as after a reload of the page.
#include <gtest/gtest.h>

#include <filesystem>
#include <string>
#include <vector>

#include "platform/web/BrowserKeyValueStore.h"
#include "tests/unit/storage/TempFolder.h"

namespace loom::web {
namespace {

std::vector<std::string> FilesIn(const std::filesystem::path& folder) {
    std::vector<std::string> names;
    for (const auto& e : std::filesystem::directory_iterator(folder)) names.push_back(e.path().filename().string());
    return names;
}

TEST(BrowserKeyValueStore, EachCommitThatWroteAsksForOneCopyAndTheStoreStaysOneFile) {
    TempFolder folder;
    const auto file = folder / "loomline.db";
    {
        BrowserKeyValueStore store(file);
        ASSERT_TRUE(store.IsPersistent());
        store.SetInt("Stats_MaxFinishedLevel", 3);
        store.SetString("name", "runner");
        store.Commit();
        EXPECT_EQ(store.syncRequests(), 1);
        EXPECT_EQ(FilesIn(folder.Path()), std::vector<std::string>{"loomline.db"});
        store.Commit();  // nothing new
        EXPECT_EQ(store.syncRequests(), 1);
        store.SetInt("Stats_MaxFinishedLevel", 4);
        store.Commit();
        EXPECT_EQ(store.syncRequests(), 2);
        EXPECT_EQ(FilesIn(folder.Path()), std::vector<std::string>{"loomline.db"});
        store.SetInt("CoinsCount", 7);  // left for the close
    }
    EXPECT_EQ(FilesIn(folder.Path()), std::vector<std::string>{"loomline.db"});
    BrowserKeyValueStore again(file);
    EXPECT_EQ(again.GetInt("Stats_MaxFinishedLevel"), 4);
    EXPECT_EQ(again.GetString("name"), "runner");
    EXPECT_EQ(again.GetInt("CoinsCount"), 7);
}

}  // namespace
}  // namespace loom::web
