// InventoryManager: currencies in the store.
#include "game/profile/InventoryManager.h"

#include <algorithm>

#include "game/profile/StorageEventsManager.h"
#include "platform/math/Mathf.h"
#include "platform/storage/KeyValueStore.h"
#include "platform/data/Reflect.h"

namespace loomline {

void InventoryManager::Awake() { Instance = this; }
void InventoryManager::Start() { UpdateDebugInfo(); }

void InventoryManager::OnDestroy() {
    // If another instance has woken since, Instance points to that one and must survive this
    // destruction.
    if (Instance == this) Instance = nullptr;
}

void InventoryManager::UpdateDebugInfo() {
    // The counts live in the store, so without a component they still change; just the inspector
    // copies are skipped.
    if (!Instance) return;
    Instance->nGemsCount = GetGemsCount();
    Instance->nCoinsCount = GetCoinsCount();
}

int InventoryManager::GetGemsCount() { return loom::KeyValueStore::Main().GetCount(kGemsCountKey); }

void InventoryManager::IncreaseGemsCount(int nCount) {
    // A negative nCount spends, but never below zero: 5 gems and -8 give -3, stored as 0. The
    // store is written before UpdateDebugInfo, which reads the count back from it.
    loom::KeyValueStore::Main().SetInt(kGemsCountKey, std::max(loom::Mathf::SaturatingAdd(GetGemsCount(), nCount), 0));
    UpdateDebugInfo();
    StorageEventsManager::StorageGemsCountChanged();
}

int InventoryManager::GetCoinsCount() { return loom::KeyValueStore::Main().GetCount(kCoinsCountKey); }

void InventoryManager::IncreaseCoinsCount(int nCount) {
    // The saturating add holds a huge total at the integer's limit instead of wrapping.
    loom::KeyValueStore::Main().SetInt(kCoinsCountKey, std::max(loom::Mathf::SaturatingAdd(GetCoinsCount(), nCount), 0));
    UpdateDebugInfo();
}

LOOM_COMPONENT(InventoryManager) {}

}  // namespace loomline
