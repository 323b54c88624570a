// TriggerTracker: which collider pairs overlap a trigger now, compared with the last pass, so the world
// can tell which overlaps started and which ended. Pairs are kept sorted by the colliders' registration
// order, so events come in the same order on every run.
//
// Internal to platform/physics.
#pragma once

#include <cstdint>
#include <vector>

#include "platform/core/Object.h"

namespace loom {

class Collider;

struct TriggerPair {
    Collider* a;
    Collider* b;
    uint64_t serialA;  // a registered before b
    uint64_t serialB;
    Handle handleA, handleB;
    bool operator<(const TriggerPair& o) const {
        return serialA != o.serialA ? serialA < o.serialA : serialB < o.serialB;
    }
    bool operator==(const TriggerPair& o) const { return serialA == o.serialA && serialB == o.serialB; }
};

class TriggerTracker {
public:
    void BeginPass() { current_.clear(); }
    // Records one overlap of this pass; the same pair may be reported more than once.
    void Report(Collider* a, uint64_t serialA, Collider* b, uint64_t serialB);
    // Ends the pass: `ended` gets the overlaps of the last pass missing from this one, `started` the new
    // ones, both in order.
    void EndPass(std::vector<TriggerPair>& ended, std::vector<TriggerPair>& started);
    // Drops every overlap of a collider that leaves the world, with no end reported.
    void Forget(uint64_t serial);
    void Clear() { previous_.clear(); current_.clear(); }

    const std::vector<TriggerPair>& overlaps() const { return previous_; }

private:
    std::vector<TriggerPair> previous_, current_;
};

}  // namespace loom
