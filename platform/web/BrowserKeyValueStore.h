// BrowserKeyValueStore: the save store in the browser. The same SQLite store as on the desktop, kept as
// one file (journal in memory, no write-ahead log) in the page's file system under /save, which the
// page mounts on IndexedDB before the game starts. Every commit that wrote something asks the page to
// copy the file to IndexedDB; the page also copies it when the tab is hidden or closed. So a reload, or
// a tab killed at any moment, finds every frame's progress up to the last copy, and the copy is always
// a whole committed database. Two tabs never share it: the page holds a lock for the tab that owns it.
//
// The copy takes tens of milliseconds. The keys named as progress, and the analytics events that no
// finished copy holds yet, are also written to a journal the page keeps synchronously (ProgressJournal),
// by each commit that changed one of those keys or kept a new event; a journal the page still holds at
// open is newer than the copy, and is taken over what the file says.
#pragma once

#include <cstdint>
#include <filesystem>
#include <string>
#include <vector>

#include "platform/storage/SqliteKeyValueStore.h"
#include "platform/web/ProgressJournal.h"

namespace loom::web {

class BrowserKeyValueStore final : public SqliteKeyValueStore {
public:
    explicit BrowserKeyValueStore(std::filesystem::path path, std::vector<std::string> progressKeys = {});
    ~BrowserKeyValueStore() override;

    // How many copies to IndexedDB this store asked for (one per commit that wrote something).
    int syncRequests() const { return syncRequests_; }
    // How many of them carried a new journal (the commit changed a progress key).
    int journalWrites() const { return journalWrites_; }

protected:
    bool Persist(const StoreTable& pending) override;

private:
    void TakeJournal();
    // The outbox rows the journal must carry: kept by a commit whose copy has not finished yet.
    const std::vector<std::int64_t>& Uncopied();

    ProgressJournal journal_;
    // Rows kept since the last finished copy, each with the copy request of the commit that wrote it.
    struct KeptRow {
        std::int64_t sequence;
        int request;
    };
    std::vector<KeptRow> uncopied_;
    std::vector<std::int64_t> journalRows_;  // reused for each journal's list
    int syncRequests_ = 0;
    int journalWrites_ = 0;
};

}  // namespace loom::web
