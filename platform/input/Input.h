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

#include "platform/input/InputFrame.h"
#include "platform/input/KeyCode.h"
#include "platform/input/Touch.h"
#include "platform/math/Vector2.h"
#include "platform/math/Vector3.h"

namespace loom {

class Input {
public:
    static int touchCount() { return frame_.touchCount; }
    // The i-th finger, oldest first; i outside [0, touchCount) gives a default touch.
    static const Touch& GetTouch(int index);

    // Button 0 is the primary (left) button, 1 the right, 2 the middle one.
    static bool GetMouseButton(int button) { return Bit(mouse_.held, button); }
    static bool GetMouseButtonDown(int button) { return Bit(mouse_.pressed, button); }
    static bool GetMouseButtonUp(int button) { return Bit(mouse_.released, button); }
    // Pixels (z is 0), ready for Camera::ScreenPointToRay.
    static Vector3 mousePosition() { return mouse_.position; }
    static Vector2 mouseScrollDelta() { return frame_.mouseScrollDelta; }

    static bool GetKey(KeyCode key) { return frame_.keysHeld.test(static_cast<std::size_t>(key)); }
    static bool GetKeyDown(KeyCode key) { return frame_.keysPressed.test(static_cast<std::size_t>(key)); }
    static bool GetKeyUp(KeyCode key) { return frame_.keysReleased.test(static_cast<std::size_t>(key)); }
    // A key or mouse button held / pressed this frame.
    static bool anyKey() { return frame_.keysHeld.any() || mouse_.held != 0; }
    static bool anyKeyDown() { return frame_.keysPressed.any() || mouse_.pressed != 0; }

    static bool simulateMouseWithTouches() { return simulateMouse_; }
    static void setSimulateMouseWithTouches(bool on) { simulateMouse_ = on; }

    // Feeding, for backends: makes `frame` the current frame and takes over its screen size.
    static void BeginFrame(const InputFrame& frame);
    // Nothing held, no touches (tests, a new session).
    static void Reset();
    // The current frame as a whole (the recorder writes it out).
    static const InputFrame& frame() { return frame_; }

private:
    static bool Bit(std::uint8_t bits, int button) {
        return button >= 0 && button < InputFrame::kMouseButtons && ((bits >> button) & 1u);
    }
    struct Mouse {  // value-initialised: no member initialisers, which a static inline member cannot use here
        Vector2 position;
        std::uint8_t held, pressed, released;
    };
    static Mouse MouseOf(const InputFrame& frame);

    static inline InputFrame frame_{};
    static inline Mouse mouse_{};
    static inline bool simulateMouse_ = true;
};

}  // namespace loom
