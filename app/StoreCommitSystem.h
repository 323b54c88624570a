// Makes each frame's store writes durable at the very end of that frame, in one transaction.
#pragma once

#include "platform/core/EngineSystem.h"
#include "platform/storage/KeyValueStore.h"

namespace loomline::app {

class StoreCommitSystem final : public loom::EngineSystem {
public:
    void EndOfFrame() override { loom::KeyValueStore::Main().Commit(); }
};

}  // namespace loomline::app
