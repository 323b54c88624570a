// Input: the current frame.
#include "platform/input/Input.h"

#include "platform/input/Screen.h"

namespace loom {

const Touch& Input::GetTouch(int index) {
    static const Touch kNone{};
    return index >= 0 && index < s_->frame.touchCount ? s_->frame.touches[static_cast<std::size_t>(index)] : kNone;
}

Input::Mouse Input::MouseOf(const InputFrame& frame) {
    Mouse m{frame.mousePosition, frame.mouseHeld, frame.mousePressed, frame.mouseReleased};
    const bool buttons = m.held != 0 || m.pressed != 0 || m.released != 0;
    // Real button activity wins over the finger; mere mouse movement does not, and the position is
    // then replaced by the first finger's.
    if (!s_->simulateMouse || buttons || frame.touchCount <= 0) return m;
    const Touch& first = frame.touches[0];
    m.position = first.position;
    switch (first.phase) {
        case TouchPhase::Began: m.held = m.pressed = 1; break;
        case TouchPhase::Moved:
        case TouchPhase::Stationary: m.held = 1; break;
        case TouchPhase::Ended: m.released = 1; break;
        case TouchPhase::Canceled: break;
    }
    return m;
}

void Input::BeginFrame(const InputFrame& frame) {
    s_->frame = frame;
    // Worked out once per frame, so switching the simulation on or off shows from the next
    // BeginFrame.
    s_->mouse = MouseOf(frame);
    // A frame without a usable size leaves the Screen as it was.
    if (frame.screenWidth > 0 && frame.screenHeight > 0) Screen::SetSize(frame.screenWidth, frame.screenHeight);
}

void Input::Reset() {
    // The simulateMouse setting and the Screen size survive a reset.
    s_->frame = InputFrame{};
    s_->mouse = Mouse{};
}

}  // namespace loom
