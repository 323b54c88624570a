// The outbox of a save store: events waiting for a collector, kept in the store's own file (a table of
// its own beside the entries) so they are written in the same end-of-frame commit as the frame's
// progress. A process killed at any moment keeps every event of every earlier frame, and a delivered
// event leaves the outbox in the commit after its collector said so: one killed in between sends it
// again after the restart, under the same sequence number, and the collector de-duplicates it.
//
// Each row: a sequence number that only grows (never reused, even after every row has been delivered),
// the service it is for, and the event's text. Like the entries, the rows live in memory (loaded whole at
// open) and the backend writes what changed since the last commit. Main thread only.
#pragma once

#include <cstddef>
#include <cstdint>
#include <map>
#include <string>
#include <string_view>
#include <vector>

namespace loom {

struct OutboxRow {
    std::string service;
    std::string body;
    // In the file already (or committed in a store that keeps nothing beyond the process, which has no
    // file to wait for). Only durable rows leave the process: what a collector has, the store has too,
    // from the committed frame that made it.
    bool durable = false;
};

class StoreOutbox {
public:
    using Rows = std::map<std::int64_t, OutboxRow>;

    // The sequence number the next row will take.
    std::int64_t NextSequence() const { return next_; }
    // Keeps body for service under NextSequence(), which it returns.
    std::int64_t Append(std::string_view service, std::string body);
    // A row kept elsewhere that this store lost (the browser's journal of a commit newer than the file),
    // under its own number, written by the next commit. False, changing nothing, when the number is
    // already kept or not a positive one.
    bool Restore(std::int64_t sequence, std::string_view service, std::string body);
    // A row delivered or given up; an unknown sequence does nothing.
    void Remove(std::int64_t sequence);
    // Every row kept, oldest first, durable or not.
    const Rows& rows() const { return rows_; }
    std::size_t Size() const { return rows_.size(); }

    // For backends.
    bool HasChanges() const { return !inserts_.empty() || !deletes_.empty(); }
    const std::vector<std::int64_t>& PendingDeletes() const { return deletes_; }
    const std::vector<std::int64_t>& PendingInserts() const { return inserts_; }
    void Load(std::int64_t sequence, std::string service, std::string body);
    // The highest number the file ever gave out: later rows are numbered after it.
    void LoadHighest(std::int64_t sequence);
    void Settle();
    void Reset();

private:
    Rows rows_;
    std::vector<std::int64_t> inserts_;  // appended since the last commit, still kept
    std::vector<std::int64_t> deletes_;  // durable rows removed since the last commit
    std::int64_t next_ = 1;
};

}  // namespace loom
