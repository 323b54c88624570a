// InventoryManager: the two currencies, gems and coins, in the store. Class-wide operations like the
// statistics; the instance only carries inspector copies refreshed by UpdateDebugInfo. A gem increase is
// announced with a log line, a coin increase is not.
//
// Single instance (InventoryManager::Instance, set in Awake).
#pragma once

#include "platform/core/EngineContext.h"
#include "platform/core/Component.h"

namespace loomline {

class InventoryManager : public loom::Component {
public:
    static inline loom::PerContext<InventoryManager*> Instance;

    static constexpr const char* kGemsCountKey = "GemsCount";
    static constexpr const char* kCoinsCountKey = "CoinsCount";

    void Awake() override;
    void Start() override;
    void OnDestroy() override;

    static void UpdateDebugInfo();
    static int GetGemsCount();
    static void IncreaseGemsCount(int nCount);
    static int GetCoinsCount();
    static void IncreaseCoinsCount(int nCount);

    int gemsCount() const { return nGemsCount; }
    int coinsCount() const { return nCoinsCount; }

private:
    int nGemsCount = 0;
    int nCoinsCount = 0;
};

}  // namespace loomline
