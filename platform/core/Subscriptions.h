// Subscriptions: the subscriptions a component holds for one span of its life (usually OnEnable to
// OnDisable), kept together so that one Clear() ends them all and its destruction ends any it forgot.
// The list keeps its capacity across Clear(), so enabling the component again allocates nothing.
#pragma once

#include <vector>

#include "platform/core/Subscription.h"

namespace loom {

class Subscriptions {
public:
    Subscriptions() = default;
    Subscriptions(const Subscriptions&) = delete;
    Subscriptions& operator=(const Subscriptions&) = delete;

    Subscriptions& operator+=(Subscription s) {
        list_.push_back(std::move(s));
        return *this;
    }
    // Unsubscribes every handler, latest first.
    void Clear() {
        while (!list_.empty()) list_.pop_back();
    }
    bool Empty() const { return list_.empty(); }

private:
    std::vector<Subscription> list_;
};

}  // namespace loom
