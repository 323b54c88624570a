// Subscription: one handler's place in an Event, held by whoever subscribed. It unsubscribes when it is
// reset, reassigned or destroyed, so a component that keeps its subscriptions as members cannot leave a
// handler behind in an event that outlives it. It may also outlive its event: the event tells its link
// when it goes, and the subscription then has nothing left to remove.
//
// Movable, not copyable: one handler has one owner.
#pragma once

#include <cstdint>
#include <memory>
#include <utility>

namespace loom {

namespace detail {
// Shared by an event and its subscriptions; the event clears `event` when it is destroyed.
struct EventLink {
    void* event = nullptr;
    void (*erase)(void* event, std::uint64_t id) = nullptr;
};
}  // namespace detail

class [[nodiscard]] Subscription {
public:
    Subscription() = default;
    Subscription(std::shared_ptr<detail::EventLink> link, std::uint64_t id) : link_(std::move(link)), id_(id) {}
    Subscription(Subscription&& o) noexcept : link_(std::move(o.link_)), id_(o.id_) {}
    Subscription& operator=(Subscription&& o) noexcept {
        if (this != &o) {
            Reset();
            link_ = std::move(o.link_);
            id_ = o.id_;
        }
        return *this;
    }
    Subscription(const Subscription&) = delete;
    Subscription& operator=(const Subscription&) = delete;
    ~Subscription() { Reset(); }

    // Unsubscribes now (a raise under way still calls the handler, as the event says); then empty.
    void Reset() {
        if (link_ && link_->event) link_->erase(link_->event, id_);
        link_.reset();
    }
    // True while the handler is in a live event.
    bool Active() const { return link_ && link_->event; }

private:
    std::shared_ptr<detail::EventLink> link_;
    std::uint64_t id_ = 0;
};

}  // namespace loom
