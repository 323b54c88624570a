// TweenCallback: what a tween calls when it completes. A small callable kept inside the tween's record
// (no heap): a lambda capturing up to three pointers' worth of trivially copyable values, typically
// [this] or [this, someTransform]. Pair it with Tween::SetLink(owner) so that a callback whose owner
// was destroyed is never called.
#pragma once

#include <cstddef>
#include <new>
#include <type_traits>

namespace loom {

class TweenCallback {
public:
    static constexpr std::size_t kCapacity = 3 * sizeof(void*);

    TweenCallback() = default;
    template <typename F, typename = std::enable_if_t<!std::is_same_v<std::decay_t<F>, TweenCallback>>>
    TweenCallback(F f) {  // NOLINT: implicit on purpose, so a lambda can be passed as is
        static_assert(sizeof(F) <= kCapacity, "tween callback captures too much; capture pointers only");
        static_assert(std::is_trivially_copyable_v<F>, "tween callback must capture trivially copyable values");
        ::new (static_cast<void*>(storage_)) F(f);
        call_ = [](const void* p) { (*static_cast<const F*>(p))(); };
    }

    explicit operator bool() const { return call_ != nullptr; }
    void operator()() const {
        if (call_) call_(storage_);
    }

private:
    alignas(void*) unsigned char storage_[kCapacity] = {};
    void (*call_)(const void*) = nullptr;
};

}  // namespace loom
