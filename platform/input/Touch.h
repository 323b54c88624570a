// Touch: one finger on the screen in one frame. Positions are screen pixels from the bottom-left corner
// (see Screen); deltaPosition is the move since the finger's previous frame (zero when it began).
#pragma once

#include "platform/math/Vector2.h"

namespace loom {

// A finger begins, then each frame it either moved or stayed, until it ends (lifted) or is cancelled
// (the system took the touch away, e.g. a call came in). Every touch reports exactly one Began and one
// Ended or Canceled, each in its own frame.
enum class TouchPhase { Began, Moved, Stationary, Ended, Canceled };

struct Touch {
    int fingerId = 0;
    TouchPhase phase = TouchPhase::Began;
    Vector2 position;
    Vector2 deltaPosition;

    friend bool operator==(const Touch&, const Touch&) = default;
};

}  // namespace loom
