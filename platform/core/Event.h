// Event<Args...>: a multicast event. Handlers run synchronously in subscription order; raising an event
// with no handler does nothing. A raise works on the handler list as it was when the raise began: a
// handler added during a raise is first called by the next raise, and one removed during a raise is still
// called by the raise under way. Raises may nest (a handler may raise the same event again).
//
// Handlers are member functions bound to an object, or free functions. Add returns the Subscription that
// keeps the handler in the event: the handler goes when the subscription is reset or destroyed, so a
// subscriber holds it as a member and cannot outlive its place in the event by mistake. The event may go
// first: its subscriptions then have nothing left to remove. The handler list is shared with raises under
// way: a change copies it only while a raise holds it, so steady raises allocate nothing.
//
// An event is neither copied nor moved: its subscriptions know it by its address.
#pragma once

#include <cstdint>
#include <cstring>
#include <memory>
#include <vector>

#include "platform/core/Subscription.h"
#include "platform/core/Subscriptions.h"

namespace loom {

template <typename... Args>
class Event {
public:
    Event() = default;
    Event(const Event&) = delete;
    Event& operator=(const Event&) = delete;
    ~Event() {
        if (link_) link_->event = nullptr;
    }

    template <typename T>
    Subscription Add(T* obj, void (T::*method)(Args...)) { return Insert(Make(obj, method)); }
    Subscription Add(void (*fn)(Args...)) { return Insert(Make(fn)); }

    void Raise(Args... args) const {
        if (!list_ || list_->empty()) return;
        std::shared_ptr<const List> held = list_;  // keeps this raise's list alive whatever handlers do
        for (const Handler& h : *held) h.thunk(h, args...);
    }
    void operator()(Args... args) const { Raise(args...); }

    bool HasHandlers() const { return list_ && !list_->empty(); }
    std::size_t Count() const { return list_ ? list_->size() : 0; }
    // Drops every handler; their subscriptions stay, with nothing left to remove.
    void Clear() { list_.reset(); }

    template <typename T>
    bool Contains(T* obj, void (T::*method)(Args...)) const { return IndexOf(Make(obj, method)) >= 0; }

private:
    struct Dummy { void f(); };
    using AnyMethod = void (Dummy::*)();
    static constexpr std::size_t kMethodSize = sizeof(AnyMethod);

    struct Handler {
        void* obj = nullptr;
        void (*thunk)(const Handler&, Args...) = nullptr;
        alignas(AnyMethod) unsigned char method[kMethodSize] = {};
        void (*fn)(Args...) = nullptr;
        std::uint64_t id = 0;  // the subscription's own number: identical handlers stay apart
        bool operator==(const Handler& o) const {
            return obj == o.obj && thunk == o.thunk && fn == o.fn && std::memcmp(method, o.method, kMethodSize) == 0;
        }
    };
    using List = std::vector<Handler>;

    template <typename T>
    static Handler Make(T* obj, void (T::*method)(Args...)) {
        using M = void (T::*)(Args...);
        static_assert(sizeof(M) <= kMethodSize, "member function pointer too large");
        Handler h;
        h.obj = obj;
        std::memcpy(h.method, &method, sizeof(M));
        h.thunk = [](const Handler& self, Args... a) {
            M m;
            std::memcpy(&m, self.method, sizeof(M));
            (static_cast<T*>(self.obj)->*m)(a...);
        };
        return h;
    }
    static Handler Make(void (*fn)(Args...)) {
        Handler h;
        h.fn = fn;
        h.thunk = [](const Handler& self, Args... a) { self.fn(a...); };
        return h;
    }

    // The list is copied before a change only while a raise is holding it.
    List& Writable() {
        if (!list_) list_ = std::make_shared<List>();
        else if (list_.use_count() > 1) list_ = std::make_shared<List>(*list_);
        return *list_;
    }
    Subscription Insert(Handler h) {
        if (!link_) link_ = std::make_shared<detail::EventLink>(detail::EventLink{this, &EraseId});
        h.id = ++lastId_;
        Writable().push_back(h);
        return Subscription(link_, h.id);
    }
    long IndexOf(const Handler& h) const {
        if (!list_) return -1;
        for (long i = static_cast<long>(list_->size()) - 1; i >= 0; --i)
            if ((*list_)[static_cast<std::size_t>(i)] == h) return i;
        return -1;
    }
    static void EraseId(void* self, std::uint64_t id) {
        auto* ev = static_cast<Event*>(self);
        if (!ev->list_) return;
        for (std::size_t i = 0; i < ev->list_->size(); ++i) {
            if ((*ev->list_)[i].id != id) continue;
            List& l = ev->Writable();
            l.erase(l.begin() + static_cast<long>(i));
            return;
        }
    }

    std::shared_ptr<List> list_;
    std::shared_ptr<detail::EventLink> link_;  // made by the first Add, shared with every subscription
    std::uint64_t lastId_ = 0;
};

}  // namespace loom
