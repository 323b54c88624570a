// Tween: the handle of a started tween. Starters (Tweens::Move, ::ScaleUniform, ::ShakePosition) return
// one; the setters configure the tween in the frame it was started (before it first advances) and
// return the handle again, so they chain:
//     Tweens::ScaleUniform(sign, 1.2f * s, 0.2f).SetEase(Ease::InCubic).SetLink(this).OnComplete([this] {..});
// A handle reads as inactive once its tween has finished, been killed, or lost its target or link; every
// call on an inactive handle does nothing. A default handle names no tween.
#pragma once

#include <cstdint>

#include "platform/tween/Ease.h"
#include "platform/tween/TweenCallback.h"

namespace loom {

class Object;

class Tween {
public:
    Tween() = default;

    // Seconds (scaled game time) before the tween starts; its start value is read when the delay ends.
    Tween& SetDelay(float seconds);
    Tween& SetEase(Ease ease);
    // Called once, right after the end value is applied (also by Complete()).
    Tween& OnComplete(TweenCallback callback);
    // The tween is killed, without its callback, as soon as `owner` is released.
    Tween& SetLink(const Object* owner);

    bool IsActive() const;
    explicit operator bool() const { return IsActive(); }
    // Jumps to the end state at once and calls the completion callback.
    void Complete();
    // Stops where it is; no callback.
    void Kill();

    bool operator==(const Tween&) const = default;

private:
    friend class Tweens;
    Tween(uint32_t index, uint32_t generation) : index_(index), generation_(generation) {}
    uint32_t index_ = 0;
    uint32_t generation_ = 0;
};

}  // namespace loom
