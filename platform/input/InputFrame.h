// InputFrame: everything the game can ask about input in one frame — touches, the mouse, keys and the
// screen size. Backends do not fill one by hand: they report device events to an InputFrameBuilder,
// which makes consistent frames (see InputSource).
#pragma once

#include <array>
#include <bitset>
#include <cstdint>

#include "platform/input/KeyCode.h"
#include "platform/input/Touch.h"
#include "platform/math/Vector2.h"

namespace loom {

struct InputFrame {
    static constexpr int kMaxTouches = 10;
    static constexpr int kMouseButtons = 3;  // 0 left (primary), 1 right, 2 middle

    // Fingers in the order they touched down; the first one is the oldest still reported.
    std::array<Touch, kMaxTouches> touches{};
    int touchCount = 0;

    Vector2 mousePosition;     // pixels, bottom-left origin
    Vector2 mouseScrollDelta;  // wheel steps this frame; y positive away from the user
    std::uint8_t mouseHeld = 0, mousePressed = 0, mouseReleased = 0;  // one bit per button
    std::bitset<kKeyCodeCount> keysHeld, keysPressed, keysReleased;

    int screenWidth = 0, screenHeight = 0;  // pixels

    friend bool operator==(const InputFrame& a, const InputFrame& b) {
        for (int i = 0; i < a.touchCount && i < kMaxTouches; ++i)
            if (!(a.touches[i] == b.touches[i])) return false;
        return a.touchCount == b.touchCount && a.mousePosition == b.mousePosition &&
               a.mouseScrollDelta == b.mouseScrollDelta && a.mouseHeld == b.mouseHeld &&
               a.mousePressed == b.mousePressed && a.mouseReleased == b.mouseReleased &&
               a.keysHeld == b.keysHeld && a.keysPressed == b.keysPressed && a.keysReleased == b.keysReleased &&
               a.screenWidth == b.screenWidth && a.screenHeight == b.screenHeight;
    }
};

}  // namespace loom
