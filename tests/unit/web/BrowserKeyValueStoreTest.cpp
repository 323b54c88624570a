// The browser's save store, run under node on the real file system: a commit that wrote something asks
// the page for one copy to IndexedDB, a commit with nothing new asks for none, and the store is one file
// at every moment (no write-ahead log or journal beside it), so a copy taken after any commit is a whole
// database. What it holds reads back after a reopen, as after a reload of the page; the analytics events
// kept after the last finished copy are journaled, and a start that finds only the older copy gets
// them back from the journal.
#include <emscripten.h>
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

// The page as far as the store sees it: copy requests counted (none finishes until the test says so),
// the journal kept as localStorage would keep it.
EM_JS(void, StandInForThePage, (), {
    Module["loomSaves"] = {requested: 0, covered: 0};
    Module["loomSaveSync"] = function(text) {
        Module["loomSaves"].requested++;
        if (typeof text === "string") Module["journalHeld"] = text;
    };
    Module["loomJournalRead"] = function() { return Module["journalHeld"] || null; };
});
EM_JS(void, PageGone, (), {
    ["loomSaves", "loomSaveSync", "loomJournalRead", "journalHeld"].forEach(function(k) { delete Module[k]; });
});
EM_JS(void, CopyFinishedUpTo, (int request), { Module["loomSaves"].covered = request; });
EM_JS(void, WriteJournaledRows, (char* out, int size), {
    var held = JSON.parse(Module["journalHeld"] || "{}");
    stringToUTF8((held.outbox || []).map(function(r) { return r[0]; }).join(" "), out, size);
});
// The numbers of the events the page's journal holds, as "3 4".
std::string JournaledRows() {
    char rows[64] = {};
    WriteJournaledRows(rows, sizeof rows);
    return rows;
}

TEST(BrowserKeyValueStore, EventsNoFinishedCopyHoldsAreJournaledAndComeBackAfterAKill) {
    TempFolder folder;
    const auto file = folder / "loomline.db", copied = folder / "copied.db";
    StandInForThePage();
    {
        BrowserKeyValueStore store(file);
        store.outbox().Append("publisher", R"({"id":"r-1"})");
        store.Commit();
        EXPECT_EQ(JournaledRows(), "1");
        std::filesystem::copy_file(file, copied);  // the copy of that commit finishes
        CopyFinishedUpTo(1);
        store.outbox().Append("progression", R"({"id":"r-2"})");
        store.SetInt("MusicEnabled", 0);
        store.Commit();
        EXPECT_EQ(JournaledRows(), "2") << "the finished copy holds the first";
        store.outbox().Append("publisher", R"({"id":"r-3"})");
        store.Commit();
        EXPECT_EQ(JournaledRows(), "2 3");
        store.outbox().Remove(1);  // delivered: the journal stays as it was
        store.Commit();
        EXPECT_EQ(store.journalWrites(), 3);
    }
    // The tab was killed before the later copies finished: the next start finds the first copy.
    std::filesystem::copy_file(copied, file, std::filesystem::copy_options::overwrite_existing);
    {
        BrowserKeyValueStore again(file);
        const StoreOutbox::Rows& rows = again.outbox().rows();
        ASSERT_EQ(rows.size(), 3u);
        EXPECT_EQ(rows.at(2).service, "progression");
        EXPECT_EQ(rows.at(3).body, R"({"id":"r-3"})");
        EXPECT_EQ(again.GetInt("MusicEnabled", 1), 1) << "not a progress key: as the copy has it";
        again.Commit();
    }
    PageGone();
    BrowserKeyValueStore third(file);
    EXPECT_EQ(third.outbox().Size(), 3u) << "the first commit wrote them into the file";
    EXPECT_TRUE(third.outbox().rows().at(3).durable);
}

}  // namespace
}  // namespace loom::web
