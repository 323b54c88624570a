// Input: what the player is doing this frame, as the game reads it — touches, the mouse, keys. The
// values hold for the whole frame; they change only when the frame loop's input poll hands in the next
// frame (Input::BeginFrame, called by the InputSource backend). Without a backend nothing is pressed.
//
// Screen positions are pixels from the bottom-left corner (see Screen). The running platform is
// Application::platform(); the screen size is Screen::width()/height().
//
// The first finger also acts as mouse button 0 (simulateMouseWithTouches, on by default), so a touch from
// an input script or the bot drives code that reads the mouse — the desktop's input rules — exactly as it
// drives code that reads touches: its Began frame presses the button, Moved and Stationary hold it at the
// finger's position, Ended releases it (Canceled lets go without a release, as a cancelled touch does
// not finish). A frame in which the backend reports mouse buttons of its own keeps its real mouse.
// frame() is always what the backend published, untouched (the recorder writes it down).
#pragma once

#include "platform/core/EngineContext.h"
#include "platform/input/InputFrame.h"
#include "platform/input/KeyCode.h"
#include "platform/input/Touch.h"
#include "platform/math/Vector2.h"
#include "platform/math/Vector3.h"

namespace loom {

class Input {
public:
    static int touchCount() { return s_->frame.touchCount; }
    // The i-th finger, oldest first; i outside [0, touchCount) gives a default touch.
    static const Touch& GetTouch(int index);

    // Button 0 is the primary (left) button, 1 the right, 2 the middle one.
    static bool GetMouseButton(int button) { return Bit(s_->mouse.held, button); }
    static bool GetMouseButtonDown(int button) { return Bit(s_->mouse.pressed, button); }
    static bool GetMouseButtonUp(int button) { return Bit(s_->mouse.released, button); }
    // Pixels (z is 0), ready for Camera::ScreenPointToRay.
    static Vector3 mousePosition() { return s_->mouse.position; }
    static Vector2 mouseScrollDelta() { return s_->frame.mouseScrollDelta; }

    static bool GetKey(KeyCode key) { return s_->frame.keysHeld.test(static_cast<std::size_t>(key)); }
    static bool GetKeyDown(KeyCode key) { return s_->frame.keysPressed.test(static_cast<std::size_t>(key)); }
    static bool GetKeyUp(KeyCode key) { return s_->frame.keysReleased.test(static_cast<std::size_t>(key)); }
    // A key or mouse button held / pressed this frame.
    static bool anyKey() { return s_->frame.keysHeld.any() || s_->mouse.held != 0; }
    static bool anyKeyDown() { return s_->frame.keysPressed.any() || s_->mouse.pressed != 0; }

    static bool simulateMouseWithTouches() { return s_->simulateMouse; }
    static void setSimulateMouseWithTouches(bool on) { s_->simulateMouse = on; }

    // Feeding, for backends: makes `frame` the current frame and takes over its screen size.
    static void BeginFrame(const InputFrame& frame);
    // Nothing held, no touches (tests, a new session).
    static void Reset();
    // The current frame as a whole (the recorder writes it out).
    static const InputFrame& frame() { return s_->frame; }

private:
    static bool Bit(std::uint8_t bits, int button) {
        return button >= 0 && button < InputFrame::kMouseButtons && ((bits >> button) & 1u);
    }
    struct Mouse {
        Vector2 position;
        std::uint8_t held = 0, pressed = 0, released = 0;
    };
    static Mouse MouseOf(const InputFrame& frame);

    struct State {
        InputFrame frame{};
        Mouse mouse{};
        bool simulateMouse = true;
    };
    static inline PerContext<State> s_;  // each engine context has its own player
};

}  // namespace loom
