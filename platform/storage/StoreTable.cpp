// The in-memory image of a save store and its pending changes.
#include "platform/storage/StoreTable.h"

#include <utility>

namespace loom {

// Keeps the image in entries_ and the pending changes as pointers to its nodes in changes_.
// Setters go through Touch and then MarkPresent, while Erase only clears the present flag, so the
// entry is still there for the next commit to report as a deletion. EraseAll and Reset empty both
// containers together, since the pointers would otherwise dangle.
const StoredValue* StoreTable::Find(std::string_view key) const {
    auto it = entries_.find(key);
    if (it == entries_.end() || !it->second.present) return nullptr;
    return &it->second.value;
}

StoreTable::Entry& StoreTable::Touch(std::string_view key) {
    auto it = entries_.find(key);
    if (it == entries_.end()) it = entries_.emplace(std::string(key), Entry{}).first;
    // The flag keeps a key in changes_ once: setting it five times between commits records one
    // change, which carries the last value.
    if (!it->second.changed) {
        it->second.changed = true;
        changes_.push_back(&*it);
    }
    return it->second;
}

void StoreTable::MarkPresent(Entry& entry, StoredType type) {
    // Only the step from absent to present counts, so overwriting a key leaves Size() as it was.
    if (!entry.present) ++presentCount_;
    entry.present = true;
    entry.value.type = type;
}

void StoreTable::SetInt(std::string_view key, int value) {
    Entry& entry = Touch(key);
    MarkPresent(entry, StoredType::Int);
    entry.value.intValue = value;
}

void StoreTable::SetFloat(std::string_view key, float value) {
    Entry& entry = Touch(key);
    MarkPresent(entry, StoredType::Float);
    entry.value.floatValue = value;
}

void StoreTable::SetString(std::string_view key, std::string_view value) {
    Entry& entry = Touch(key);
    MarkPresent(entry, StoredType::String);
    entry.value.stringValue.assign(value);
}

void StoreTable::Erase(std::string_view key) {
    auto it = entries_.find(key);
    if (it == entries_.end() || !it->second.present) return;  // nothing stored, so nothing to delete
    Entry& entry = Touch(key);
    entry.present = false;
    --presentCount_;
}

void StoreTable::EraseAll() {
    entries_.clear();
    changes_.clear();
    presentCount_ = 0;
    erasedAll_ = true;
}

void StoreTable::Load(std::string_view key, StoredValue value) {
    auto it = entries_.find(key);
    if (it == entries_.end()) it = entries_.emplace(std::string(key), Entry{}).first;
    if (!it->second.present) ++presentCount_;
    it->second.present = true;
    it->second.value = std::move(value);
}

void StoreTable::Reset() {
    EraseAll();
    // EraseAll leaves a pending erase behind, which the next commit would carry out on the
    // backend; a reset must leave nothing to commit.
    erasedAll_ = false;
}

void StoreTable::Settle() {
    for (Map::value_type* node : changes_) node->second.changed = false;
    changes_.clear();
    erasedAll_ = false;
}

}  // namespace loom
