// The memory store: its in-memory image is all there is, so a commit has nothing to write.
#include "platform/storage/MemoryKeyValueStore.h"

namespace loom {

bool MemoryKeyValueStore::Persist(const StoreTable&) { return true; }

}  // namespace loom
