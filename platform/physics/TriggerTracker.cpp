// TriggerTracker: sorting a pass's overlaps and comparing them with the last pass.
#include "platform/physics/TriggerTracker.h"

#include <algorithm>
#include <iterator>

#include "platform/physics/Collider.h"

namespace loom {

// Turns one pass's overlap reports into the pairs that ended and those that started. Report orders
// each pair by serial, so A-B and B-A count as one, and EndPass compares the sorted pairs with
// those of the last pass. BeginPass must come before the reports, since EndPass leaves the older
// pairs in current_.
void TriggerTracker::Report(Collider* a, uint64_t serialA, Collider* b, uint64_t serialB) {
    if (serialA > serialB) {
        std::swap(a, b);
        std::swap(serialA, serialB);
    }
    current_.push_back({a, b, serialA, serialB, a->handle(), b->handle()});
}

void TriggerTracker::EndPass(std::vector<TriggerPair>& ended, std::vector<TriggerPair>& started) {
    std::sort(current_.begin(), current_.end());
    current_.erase(std::unique(current_.begin(), current_.end()), current_.end());
    ended.clear();
    started.clear();
    // Both ranges must be sorted. With 1-2 and 1-3 before, 1-3 and 2-3 now, 1-2 has ended and 2-3
    // started.
    std::set_difference(previous_.begin(), previous_.end(), current_.begin(), current_.end(),
                        std::back_inserter(ended));
    std::set_difference(current_.begin(), current_.end(), previous_.begin(), previous_.end(),
                        std::back_inserter(started));
    previous_.swap(current_);
}

void TriggerTracker::Forget(uint64_t serial) {
    auto gone = [serial](const TriggerPair& p) { return p.serialA == serial || p.serialB == serial; };
    previous_.erase(std::remove_if(previous_.begin(), previous_.end(), gone), previous_.end());
}

}  // namespace loom
