// ProgressJournal: a few chosen keys of the save store (the player's progress), as a small text the page
// keeps in localStorage. localStorage is written synchronously, in the same frame as the commit that
// changed one of the keys; the store's copy to IndexedDB takes tens of milliseconds after it. A tab
// killed in between leaves a journal newer than the copy, and the next start takes it over the store.
//
// The text is a JSON object naming each journaled key with its value ({"int": 3}, {"float": 1.5},
// {"string": "x"}) or null when the key is absent, so a deletion is journaled too. Reading one back is
// reading outside input: keys that are not journaled are ignored, and a value of the wrong kind or out of
// range leaves that key as the store has it.
#pragma once

#include <string>
#include <string_view>
#include <vector>

namespace loom {
class KeyValueStore;
class StoreTable;
}  // namespace loom

namespace loom::web {

class ProgressJournal {
public:
    explicit ProgressJournal(std::vector<std::string> keys) : keys_(std::move(keys)) {}

    bool empty() const { return keys_.empty(); }
    // True when the changes about to be committed touch a journaled key.
    bool Touches(const StoreTable& pending) const;
    // The journaled keys as the table holds them now.
    std::string Write(const StoreTable& table) const;
    // Sets (or deletes) each journaled key the text names. False, with `why`, when the text is not a
    // journal at all or one of its values could not be used (the others are still taken).
    bool Apply(std::string_view text, KeyValueStore& store, std::string& why) const;

private:
    bool Journaled(std::string_view key) const;

    std::vector<std::string> keys_;
};

}  // namespace loom::web
