// InputEvent: one line item of an input script — a device event as InputFrameBuilder takes it.
#pragma once

#include <cstdint>

#include "platform/input/KeyCode.h"
#include "platform/math/Vector2.h"

namespace loom {

struct InputEvent {
    enum class Kind : std::uint8_t {
        TouchBegan, TouchMoved, TouchEnded, TouchCanceled,
        MouseDown, MouseUp, MouseMove, MouseScroll,
        KeyDown, KeyUp,
        Screen,
    };
    Kind kind = Kind::MouseMove;
    int code = 0;        // finger id, mouse button, or KeyCode value
    Vector2 value;       // position, scroll delta, or screen width × height
    friend bool operator==(const InputEvent&, const InputEvent&) = default;

    KeyCode key() const { return static_cast<KeyCode>(code); }
};

}  // namespace loom
