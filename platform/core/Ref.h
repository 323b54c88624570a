// Ref<T>: a reference to a scene object or component that reads as null once its target is released
// (a Destroy takes effect at the end of the frame). This is what "if it exists" means in game code.
#pragma once

#include <type_traits>

#include "platform/core/Object.h"

namespace loom {

template <typename T>
class Ref {
public:
    Ref() = default;
    Ref(std::nullptr_t) {}
    Ref(T* target) { Set(target); }
    template <typename U, typename = std::enable_if_t<std::is_convertible_v<U*, T*>>>
    Ref(const Ref<U>& other) { Set(other.get()); }

    Ref& operator=(T* target) { Set(target); return *this; }
    Ref& operator=(std::nullptr_t) { Set(nullptr); return *this; }

    T* get() const {
        if (!ptr_) return nullptr;
        return Object::Resolve(handle_) ? ptr_ : nullptr;
    }
    T* operator->() const { return get(); }
    T& operator*() const { return *get(); }
    explicit operator bool() const { return get() != nullptr; }
    bool operator==(const Ref& o) const { return get() == o.get(); }
    bool operator==(const T* o) const { return get() == o; }
    bool operator==(std::nullptr_t) const { return get() == nullptr; }

private:
    void Set(T* target) {
        ptr_ = target;
        handle_ = target ? static_cast<const Object*>(target)->handle() : Handle{};
    }

    T* ptr_ = nullptr;
    Handle handle_;
};

}  // namespace loom
