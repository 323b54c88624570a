// Input: the current frame.
#include "platform/input/Input.h"

#include "platform/input/Screen.h"

namespace loom {

const Touch& Input::GetTouch(int index) {
    static const Touch kNone{};
    return index >= 0 && index < frame_.touchCount ? frame_.touches[static_cast<std::size_t>(index)] : kNone;
}

void Input::BeginFrame(const InputFrame& frame) {
    frame_ = frame;
    if (frame.screenWidth > 0 && frame.screenHeight > 0) Screen::SetSize(frame.screenWidth, frame.screenHeight);
}

void Input::Reset() { frame_ = InputFrame{}; }

}  // namespace loom
