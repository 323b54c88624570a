// The browser's save store: SQLite in one file, copied to IndexedDB after each commit.
#include "platform/web/BrowserKeyValueStore.h"

#include <emscripten.h>

namespace loom::web {

namespace {
// The page's copy is asynchronous; the page queues a request made while one is under way, so the last
// commit always reaches IndexedDB. Without the page's helper (under node) there is nothing to copy to.
void RequestSync() {
    EM_ASM({
        if (Module["loomSaveSync"]) Module["loomSaveSync"]();
    });
}
}  // namespace

BrowserKeyValueStore::BrowserKeyValueStore(std::filesystem::path path)
    : SqliteKeyValueStore(std::move(path), Sync::Normal, Journal::Memory) {}

BrowserKeyValueStore::~BrowserKeyValueStore() {
    // The base class commits what is left when it closes, but by then this class's Persist is gone.
    Commit();
}

bool BrowserKeyValueStore::Persist(const StoreTable& pending) {
    const bool ok = SqliteKeyValueStore::Persist(pending);
    if (ok && IsPersistent()) {
        ++syncRequests_;
        RequestSync();
    }
    return ok;
}

}  // namespace loom::web
