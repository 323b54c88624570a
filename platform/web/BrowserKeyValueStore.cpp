// The browser's save store: SQLite in one file, copied to IndexedDB after each commit, with the progress
// keys journaled by the page.
#include "platform/web/BrowserKeyValueStore.h"

#include <emscripten.h>

#include "platform/core/Log.h"

namespace loom::web {

namespace {
// The page's copy is asynchronous; the page queues a request made while one is under way, so the last
// commit always reaches IndexedDB. The journal's text, when given, is written before the call returns.
// Without the page's helper (under node) there is nothing to copy to.
void RequestSync(const char* journal) {
    EM_ASM({
        if (Module["loomSaveSync"]) Module["loomSaveSync"]($0 ? UTF8ToString($0) : null);
    }, journal);
}

// The page's copy requests so far, and the last one a finished copy included (both 0 without a page).
int CopyRequests() {
    return EM_ASM_INT({ return Module["loomSaves"] ? Module["loomSaves"].requested : 0; });
}
int CopiedUpTo() {
    return EM_ASM_INT({ return Module["loomSaves"] ? Module["loomSaves"].covered : 0; });
}

// The journal the page holds, or empty when there is none (or no page).
std::string ReadJournal() {
    const int length = EM_ASM_INT({
        var text = Module["loomJournalRead"] ? Module["loomJournalRead"]() : null;
        if (typeof text !== "string") return -1;
        Module["loomJournalText"] = text;
        return lengthBytesUTF8(text);
    });
    if (length <= 0) return {};
    std::string text(static_cast<std::size_t>(length) + 1, '\0');
    EM_ASM({
        stringToUTF8(Module["loomJournalText"], $0, $1);
        delete Module["loomJournalText"];
    }, text.data(), length + 1);
    text.resize(static_cast<std::size_t>(length));
    return text;
}
}  // namespace

BrowserKeyValueStore::BrowserKeyValueStore(std::filesystem::path path, std::vector<std::string> progressKeys)
    : SqliteKeyValueStore(std::move(path), Sync::Normal, Journal::Memory), journal_(std::move(progressKeys)) {
    if (IsPersistent()) TakeJournal();
}

BrowserKeyValueStore::~BrowserKeyValueStore() {
    // The base class commits what is left when it closes, but by then this class's Persist is gone.
    Commit();
}

// Taken as this frame's writes: the first commit puts them in the file and its copy.
void BrowserKeyValueStore::TakeJournal() {
    const std::string text = ReadJournal();
    if (text.empty()) return;
    std::string why;
    std::size_t events = 0;
    if (journal_.Apply(text, *this, why, &events))
        Log::Infof("The progress journal was newer than the saved store; its progress was taken ({} analytics "
                   "events with it)",
                   events);
    else
        Log::Warning("The progress journal in localStorage: " + why + "; the rest of it was taken");
}

const std::vector<std::int64_t>& BrowserKeyValueStore::Uncopied() {
    const int copied = CopiedUpTo();
    const StoreOutbox::Rows& rows = PendingOutbox().rows();
    std::erase_if(uncopied_, [&](const KeptRow& r) { return r.request <= copied || !rows.contains(r.sequence); });
    journalRows_.clear();
    for (const KeptRow& r : uncopied_) journalRows_.push_back(r.sequence);
    for (std::int64_t sequence : PendingOutbox().PendingInserts()) journalRows_.push_back(sequence);
    return journalRows_;
}

// The journal goes with a commit that changed progress or kept new events: a commit that only removes
// delivered events leaves the last journal as it is (a kill then sends those again, and a collector
// knows them by their ids).
bool BrowserKeyValueStore::Persist(const StoreTable& pending) {
    const bool touched = journal_.Touches(pending) || !PendingOutbox().PendingInserts().empty();
    const bool ok = SqliteKeyValueStore::Persist(pending);
    if (!ok || !IsPersistent()) return ok;
    ++syncRequests_;
    if (!touched) {
        RequestSync(nullptr);
        return ok;
    }
    ++journalWrites_;
    RequestSync(journal_.Write(Table(), PendingOutbox().rows(), Uncopied()).c_str());
    const int request = CopyRequests();
    for (std::int64_t sequence : PendingOutbox().PendingInserts()) uncopied_.push_back({sequence, request});
    return ok;
}

}  // namespace loom::web
