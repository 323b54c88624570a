// A save store that lives only in memory: for tests, tools, and as the fallback when no file can be used.
// Commit() always succeeds and keeps nothing beyond the process.
#pragma once

#include "platform/storage/KeyValueStore.h"

namespace loom {

class MemoryKeyValueStore : public KeyValueStore {
public:
    MemoryKeyValueStore() = default;
    bool KeepsAcrossRestarts() const override { return false; }

protected:
    bool Persist(const StoreTable& pending) override;
};

}  // namespace loom
