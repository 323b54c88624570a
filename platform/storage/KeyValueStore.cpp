// Typed reads with defaults, writes, commits, and the game's main store.
#include "platform/storage/KeyValueStore.h"

#include <algorithm>
#include <cmath>
#include <limits>

#include "platform/core/EngineContext.h"
#include "platform/storage/MemoryKeyValueStore.h"

namespace loom {
namespace {

// Each engine context's main store, and the memory store that stands in while it has none.
PerContext<KeyValueStore*> gMain;
PerContext<MemoryKeyValueStore> gStandIn;

}  // namespace

int KeyValueStore::GetInt(std::string_view key, int defaultValue) const {
    const StoredValue* v = table_.Find(key);
    if (!v || v->type != StoredType::Int) return defaultValue;
    // The bounds are 64-bit so the comparison happens before narrowing: a stored 3000000000 comes
    // back as 2147483647.
    constexpr std::int64_t lo = std::numeric_limits<int>::min(), hi = std::numeric_limits<int>::max();
    return static_cast<int>(v->intValue < lo ? lo : v->intValue > hi ? hi : v->intValue);
}

int KeyValueStore::GetCount(std::string_view key) const { return std::max(GetInt(key, 0), 0); }

float KeyValueStore::GetCountFloat(std::string_view key) const {
    const float v = GetFloat(key, 0.0f);
    if (std::isnan(v) || v < 0.0f) return 0.0f;
    return std::min(v, std::numeric_limits<float>::max());
}

float KeyValueStore::GetFloat(std::string_view key, float defaultValue) const {
    const StoredValue* v = table_.Find(key);
    return v && v->type == StoredType::Float ? v->floatValue : defaultValue;
}

std::string KeyValueStore::GetString(std::string_view key, std::string_view defaultValue) const {
    const StoredValue* v = table_.Find(key);
    // Both arms are views, and the one chosen is copied into the result, which therefore outlives
    // later writes to the key.
    return std::string(v && v->type == StoredType::String ? std::string_view(v->stringValue) : defaultValue);
}

void KeyValueStore::SetInt(std::string_view key, int value) { table_.SetInt(key, value); }
void KeyValueStore::SetFloat(std::string_view key, float value) { table_.SetFloat(key, value); }
void KeyValueStore::SetString(std::string_view key, std::string_view value) { table_.SetString(key, value); }

bool KeyValueStore::HasKey(std::string_view key) const { return table_.Find(key) != nullptr; }
void KeyValueStore::DeleteKey(std::string_view key) { table_.Erase(key); }
void KeyValueStore::DeleteAll() { table_.EraseAll(); }

void KeyValueStore::Commit() {
    if (!table_.HasChanges() && !outbox_.HasChanges()) return;
    if (Persist(table_)) {
        table_.Settle();
        outbox_.Settle();
    } else if (!KeepsAcrossRestarts()) {
        // Nowhere to write the outbox, now or later: its rows are as kept as they will ever be. The
        // entries stay counted as unsaved, so the program still says at its end that they are lost.
        outbox_.Settle();
    }
}

KeyValueStore& KeyValueStore::Main() {
    if (KeyValueStore* store = gMain) return *store;
    return *gStandIn;
}

void KeyValueStore::SetMain(KeyValueStore* store) { gMain = store; }

}  // namespace loom
