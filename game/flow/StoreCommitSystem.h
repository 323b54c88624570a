// StoreCommitSystem: makes each frame's store writes durable at the very end of that frame, in one
// transaction — the last of the game's systems (GameSystems keeps it last).
#pragma once

#include "platform/core/EngineSystem.h"
#include "platform/storage/KeyValueStore.h"

namespace loomline {

class StoreCommitSystem final : public loom::EngineSystem {
public:
    void EndOfFrame() override { loom::KeyValueStore::Main().Commit(); }
};

}  // namespace loomline
