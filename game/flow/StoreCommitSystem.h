// StoreCommitSystem: makes each frame's store writes durable at the very end of that frame, in one
// transaction — the last of the game's systems (GameSystems keeps it last) — and then lets analytics
// delivery hand the committed events on (AnalyticsDelivery, when the game sends to collectors).
#pragma once

#include "platform/core/EngineSystem.h"
#include "platform/services/AnalyticsDelivery.h"
#include "platform/storage/KeyValueStore.h"

namespace loomline {

class StoreCommitSystem final : public loom::EngineSystem {
public:
    void EndOfFrame() override {
        loom::KeyValueStore::Main().Commit();
        if (loom::AnalyticsDelivery* delivery = loom::AnalyticsDelivery::Active()) delivery->Step();
    }
};

}  // namespace loomline
