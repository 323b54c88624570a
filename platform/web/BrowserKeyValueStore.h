// BrowserKeyValueStore: the save store in the browser. The same SQLite store as on the desktop, kept as
// one file (journal in memory, no write-ahead log) in the page's file system under /save, which the
// page mounts on IndexedDB before the game starts. Every commit that wrote something asks the page to
// copy the file to IndexedDB; the page also copies it when the tab is hidden or closed. So a reload, or
// a tab killed at any moment, finds every frame's progress up to the last copy, and the copy is always
// a whole committed database. Two tabs never share it: the page holds a lock for the tab that owns it.
#pragma once

#include <filesystem>

#include "platform/storage/SqliteKeyValueStore.h"

namespace loom::web {

class BrowserKeyValueStore final : public SqliteKeyValueStore {
public:
    explicit BrowserKeyValueStore(std::filesystem::path path);
    ~BrowserKeyValueStore() override;

    // How many copies to IndexedDB this store asked for (one per commit that wrote something).
    int syncRequests() const { return syncRequests_; }

protected:
    bool Persist(const StoreTable& pending) override;

private:
    int syncRequests_ = 0;
};

}  // namespace loom::web
