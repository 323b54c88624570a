// Event<Args...>: a multicast event. Handlers run synchronously in subscription order; raising an event
// with no handler does nothing. A raise works on the handler list as it was when the raise began: a
// handler added during a raise is first called by the next raise, and one removed during a raise is still
// called by the raise under way. Raises may nest (a handler may raise the same event again).
//
// Handlers are member functions bound to an object, or free functions. Member functions identify
// themselves, so Remove(obj, &T::Method) needs no token. The handler list is shared with raises under way:
// Add/Remove copy it only while a raise holds it, so steady raises and subscriptions allocate nothing.
#pragma once

#include <cstring>
#include <memory>
#include <vector>

namespace loom {

template <typename... Args>
class Event {
public:
    template <typename T>
    void Add(T* obj, void (T::*method)(Args...)) { Insert(Make(obj, method)); }
    void Add(void (*fn)(Args...)) { Insert(Make(fn)); }

    // Removes the most recent matching subscription; removing one that isn't there does nothing.
    template <typename T>
    void Remove(T* obj, void (T::*method)(Args...)) { Erase(Make(obj, method)); }
    void Remove(void (*fn)(Args...)) { Erase(Make(fn)); }

    void Raise(Args... args) const {
        if (!list_ || list_->empty()) return;
        std::shared_ptr<const List> held = list_;  // keeps this raise's list alive whatever handlers do
        for (const Handler& h : *held) h.thunk(h, args...);
    }
    void operator()(Args... args) const { Raise(args...); }

    bool HasHandlers() const { return list_ && !list_->empty(); }
    std::size_t Count() const { return list_ ? list_->size() : 0; }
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
    void Insert(const Handler& h) { Writable().push_back(h); }
    long IndexOf(const Handler& h) const {
        if (!list_) return -1;
        for (long i = static_cast<long>(list_->size()) - 1; i >= 0; --i)
            if ((*list_)[static_cast<std::size_t>(i)] == h) return i;
        return -1;
    }
    void Erase(const Handler& h) {
        long i = IndexOf(h);
        if (i < 0) return;
        List& l = Writable();
        l.erase(l.begin() + i);
    }

    std::shared_ptr<List> list_;
};

}  // namespace loom
