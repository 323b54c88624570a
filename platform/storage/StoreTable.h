// The in-memory image of a save store, plus what changed since the last commit.
//
// Every backend loads its whole store into one of these at open (the store holds a few dozen keys), so
// reads never touch the disk and see the current frame's writes at once. Writes are recorded as changes:
// the keys that were set or deleted, and whether everything was deleted first. A commit hands the changes
// to the backend and then settles them. A deleted key keeps its (absent) entry, so a game that sets and
// deletes the same few keys again and again allocates nothing once each key has been seen.
#pragma once

#include <cstddef>
#include <functional>
#include <string>
#include <string_view>
#include <unordered_map>
#include <vector>

#include "platform/storage/StoredValue.h"

namespace loom {

class StoreTable {
public:
    // nullptr when the key is absent (never set, deleted, or gone with DeleteAll).
    const StoredValue* Find(std::string_view key) const;
    std::size_t Size() const { return presentCount_; }

    void SetInt(std::string_view key, int value);
    void SetFloat(std::string_view key, float value);
    void SetString(std::string_view key, std::string_view value);
    void Erase(std::string_view key);
    void EraseAll();

    // A value that is already durable (read from the file at open): no change is recorded.
    void Load(std::string_view key, StoredValue value);
    // Forget everything, changes included (an open that failed half way).
    void Reset();

    bool HasChanges() const { return erasedAll_ || !changes_.empty(); }
    // How many keys changed since the last commit (a DeleteAll counts as one more).
    std::size_t ChangeCount() const { return changes_.size() + (erasedAll_ ? 1 : 0); }
    // True when EraseAll ran since the last commit: the backend clears its copy before the changes.
    bool ErasedAll() const { return erasedAll_; }
    // Calls visit(key, value) for each changed key, value nullptr for a deletion, in the order the keys
    // first changed; stops early when visit returns false. Returns false if it stopped early.
    template <typename Visit>
    bool ForEachChange(Visit&& visit) const {
        for (const Map::value_type* node : changes_) {
            const Entry& entry = node->second;
            if (!visit(std::string_view(node->first), entry.present ? &entry.value : nullptr)) return false;
        }
        return true;
    }
    // The backend has made the changes durable: start a new change set.
    void Settle();

private:
    struct Entry {
        StoredValue value;
        bool present = false;
        bool changed = false;
    };
    struct KeyHash {
        using is_transparent = void;
        std::size_t operator()(std::string_view key) const { return std::hash<std::string_view>{}(key); }
    };
    using Map = std::unordered_map<std::string, Entry, KeyHash, std::equal_to<>>;

    // The entry for key, created absent if needed, and recorded as changed.
    Entry& Touch(std::string_view key);
    void MarkPresent(Entry& entry, StoredType type);

    Map entries_;
    std::vector<Map::value_type*> changes_;  // node addresses are stable in an unordered_map
    std::size_t presentCount_ = 0;
    bool erasedAll_ = false;
};

}  // namespace loom
