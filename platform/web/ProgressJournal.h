// ProgressJournal: what a killed tab must not lose, as a small text the page keeps in localStorage: a few
// chosen keys of the save store (the player's progress) and the analytics events that no finished copy
// of the store holds yet. localStorage is written synchronously, in the same frame as the commit; the
// store's copy to IndexedDB takes tens of milliseconds after it. A tab killed in between leaves a journal
// newer than the copy, and the next start takes it over the store.
//
//   {"entries": {"Stats_MaxFinishedLevel": {"int": 3}, "GemsCount": null, ...},
//    "outbox": [[17, "publisher", "{\"id\": ...}"], ...]}
//
// Each journaled key with its value ({"int": 3}, {"float": 1.5}, {"string": "x"}) or null when the key
// is absent, so a deletion is journaled too; each outbox row as its number, its service and the event's
// text, at most kMostRows of them (the newest). Reading one back is reading outside input: keys that are
// not journaled are ignored, a value of the wrong kind or out of range leaves that key as the store has
// it, and a row is taken only when its number is a new positive one, its service a plain name and its
// text one JSON object of bounded size (a row the store already has is left as the store has it).
// A journal of an older build (the entries alone, as the whole object) still reads.
#pragma once

#include <cstdint>
#include <string>
#include <string_view>
#include <vector>

#include "platform/storage/StoreOutbox.h"

namespace loom {
class KeyValueStore;
class StoreTable;
}  // namespace loom

namespace loom::web {

class ProgressJournal {
public:
    // Rows beyond this many (the oldest first) are left out: only a copy that keeps failing lets so many
    // wait, and localStorage holds a few megabytes at most.
    static constexpr std::size_t kMostRows = 500;
    static constexpr std::size_t kLongestEvent = 16 * 1024;

    explicit ProgressJournal(std::vector<std::string> keys) : keys_(std::move(keys)) {}

    // True when the changes about to be committed touch a journaled key.
    bool Touches(const StoreTable& pending) const;
    // The journaled keys as the table holds them now, and the outbox's rows of the given numbers (those
    // still kept, oldest first).
    std::string Write(const StoreTable& table, const StoreOutbox::Rows& outbox = {},
                      const std::vector<std::int64_t>& rows = {}) const;
    // Sets (or deletes) each journaled key the text names and gives the store's outbox back the rows it
    // lacks; `restored` counts those. False, with `why`, when the text is not a journal at all or one of
    // its values could not be used (the others are still taken).
    bool Apply(std::string_view text, KeyValueStore& store, std::string& why, std::size_t* restored = nullptr) const;

private:
    bool Journaled(std::string_view key) const;

    std::vector<std::string> keys_;
};

}  // namespace loom::web
