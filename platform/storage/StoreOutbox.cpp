// The outbox's rows and what changed since the last commit.
#include "platform/storage/StoreOutbox.h"

#include <algorithm>
#include <utility>

namespace loom {

std::int64_t StoreOutbox::Append(std::string_view service, std::string body) {
    const std::int64_t sequence = next_++;
    rows_.emplace(sequence, OutboxRow{std::string(service), std::move(body), false});
    inserts_.push_back(sequence);
    return sequence;
}

bool StoreOutbox::Restore(std::int64_t sequence, std::string_view service, std::string body) {
    if (sequence < 1 || rows_.contains(sequence)) return false;
    rows_.emplace(sequence, OutboxRow{std::string(service), std::move(body), false});
    inserts_.push_back(sequence);
    // The maximum keeps numbering ahead of restored rows: with next_ at 5, restoring 9 moves it to
    // 10, while restoring 3 leaves it at 5.
    next_ = std::max(next_, sequence + 1);
    return true;
}

void StoreOutbox::Remove(std::int64_t sequence) {
    auto it = rows_.find(sequence);
    if (it == rows_.end()) return;
    // A durable row needs a delete in the next commit; one not yet settled only loses its pending
    // insert, so neither list mentions it afterwards.
    if (it->second.durable) deletes_.push_back(sequence);
    else inserts_.erase(std::remove(inserts_.begin(), inserts_.end(), sequence), inserts_.end());
    rows_.erase(it);
}

void StoreOutbox::Load(std::int64_t sequence, std::string service, std::string body) {
    rows_.insert_or_assign(sequence, OutboxRow{std::move(service), std::move(body), true});
    next_ = std::max(next_, sequence + 1);
}

// Matters when the highest rows are already gone: with rows up to 4 loaded and 9 passed here,
// Append gives 10.
void StoreOutbox::LoadHighest(std::int64_t sequence) { next_ = std::max(next_, sequence + 1); }

// Call only once the commit has succeeded, since it marks the inserted rows durable and forgets
// both change lists.
void StoreOutbox::Settle() {
    for (std::int64_t sequence : inserts_)
        if (auto it = rows_.find(sequence); it != rows_.end()) it->second.durable = true;
    inserts_.clear();
    deletes_.clear();
}

void StoreOutbox::Reset() {
    rows_.clear();
    inserts_.clear();
    deletes_.clear();
    next_ = 1;
}

}  // namespace loom
