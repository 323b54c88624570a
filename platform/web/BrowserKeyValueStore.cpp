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
    if (IsPersistent() && !journal_.empty()) TakeJournal();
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
    if (journal_.Apply(text, *this, why))
        Log::Info("The progress journal was newer than the saved store; its progress was taken");
    else
        Log::Warning("The progress journal in localStorage: " + why + "; the rest of it was taken");
}

bool BrowserKeyValueStore::Persist(const StoreTable& pending) {
    const bool touched = journal_.Touches(pending);
    const bool ok = SqliteKeyValueStore::Persist(pending);
    if (ok && IsPersistent()) {
        ++syncRequests_;
        if (touched) {
            ++journalWrites_;
            RequestSync(journal_.Write(Table()).c_str());
        } else {
            RequestSync(nullptr);
        }
    }
    return ok;
}

}  // namespace loom::web
