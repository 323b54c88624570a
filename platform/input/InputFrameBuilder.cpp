// InputFrameBuilder: the state that carries over between frames and the rules that make phases and
// edges from events.
#include "platform/input/InputFrameBuilder.h"

#include "platform/input/Screen.h"

namespace loom {

// Collects events into carried state (fingers, held bits, pointer, size) and per-frame state
// (edges, scroll, began and moved flags), which TakeFrame copies out and then clears. The event
// methods check before they write, so a refused one leaves both untouched. An ended finger stays
// in fingers_ until a frame has reported its end, which is why the touch methods look at its ended
// flag as well as its id.
InputFrameBuilder::InputFrameBuilder() : width_(Screen::width()), height_(Screen::height()) {}

std::string_view InputFrameBuilder::SetScreenSize(int width, int height) {
    if (width <= 0 || height <= 0) return "the size must be at least 1 × 1 pixels";
    width_ = width;
    height_ = height;
    return {};
}

void InputFrameBuilder::MouseMove(Vector2 position) { mouse_ = position; }

std::string_view InputFrameBuilder::MouseDown(int button) {
    if (button < 0 || button >= InputFrame::kMouseButtons) return "there is no such button";
    const auto bit = static_cast<std::uint8_t>(1u << button);
    // Only held_ decides, so down, up, down between two frames is accepted and leaves the button
    // held with both edges set; the order of the edges is not kept.
    if (held_ & bit) return "the button is already down";
    held_ |= bit;
    pressed_ |= bit;
    return {};
}

std::string_view InputFrameBuilder::MouseUp(int button) {
    if (button < 0 || button >= InputFrame::kMouseButtons) return "there is no such button";
    const auto bit = static_cast<std::uint8_t>(1u << button);
    if (!(held_ & bit)) return "the button is not down";
    held_ &= static_cast<std::uint8_t>(~bit);
    released_ |= bit;
    return {};
}

void InputFrameBuilder::Scroll(Vector2 delta) { scroll_ += delta; }

std::string_view InputFrameBuilder::KeyDown(KeyCode key) {
    const auto k = static_cast<std::size_t>(key);
    // test throws std::out_of_range for a value of kKeyCodeCount or more, before any state
    // changes.
    if (keysHeld_.test(k)) return "the key is already down";
    keysHeld_.set(k);
    keysPressed_.set(k);
    return {};
}

std::string_view InputFrameBuilder::KeyUp(KeyCode key) {
    const auto k = static_cast<std::size_t>(key);
    if (!keysHeld_.test(k)) return "the key is not down";
    keysHeld_.reset(k);
    keysReleased_.set(k);
    return {};
}

InputFrameBuilder::Finger* InputFrameBuilder::FindFinger(int id) {
    for (int i = 0; i < fingerCount_; ++i)
        if (fingers_[i].id == id) return &fingers_[i];
    return nullptr;
}

bool InputFrameBuilder::IsFingerDown(int fingerId) const {
    for (int i = 0; i < fingerCount_; ++i)
        if (fingers_[i].id == fingerId) return !fingers_[i].ended;
    // False as soon as the end is recorded, even though the finger still waits to be reported.
    return false;
}

std::string_view InputFrameBuilder::TouchBegan(int fingerId, Vector2 position) {
    // An id cannot be reused while its end is pending, or one slot would have to report two
    // touches. Such a finger also still counts towards kMaxTouches.
    if (Finger* f = FindFinger(fingerId))
        return f->ended ? "the finger's end is not reported yet" : "the finger is already down";
    if (fingerCount_ == InputFrame::kMaxTouches) return "ten fingers are down already";
    Finger& f = fingers_[fingerCount_++];
    f = Finger{};
    f.id = fingerId;
    f.position = f.reported = position;
    f.began = true;
    return {};
}

std::string_view InputFrameBuilder::TouchMoved(int fingerId, Vector2 position) {
    Finger* f = FindFinger(fingerId);
    if (!f || f->ended) return "the finger is not down";
    f->position = position;
    f->moved = true;
    return {};
}

std::string_view InputFrameBuilder::EndFinger(int fingerId, Vector2 position, bool canceled) {
    Finger* f = FindFinger(fingerId);
    if (!f || f->ended) return "the finger is not down";
    f->position = position;
    f->ended = true;
    f->canceled = canceled;
    return {};
}

std::string_view InputFrameBuilder::TouchEnded(int fingerId, Vector2 position) {
    return EndFinger(fingerId, position, false);
}

std::string_view InputFrameBuilder::TouchCanceled(int fingerId, Vector2 position) {
    return EndFinger(fingerId, position, true);
}

void InputFrameBuilder::TakeFrame(InputFrame& out) {
    out.touchCount = fingerCount_;
    int kept = 0;
    for (int i = 0; i < fingerCount_; ++i) {
        // A working copy: flag changes last only if it is written back below. kept never exceeds
        // i, so compacting in place overwrites no unread finger and keeps the order. With fingers
        // 4, 7, 9 and 7 ended, all three are reported, then 4 and 9 remain.
        Finger f = fingers_[i];
        Touch& t = out.touches[i];
        t.fingerId = f.id;
        t.position = f.position;
        t.deltaPosition = f.position - f.reported;
        bool gone = false;
        // Tested before ended so that a quick tap is not lost: the first frame reports Began and
        // keeps the finger, the next finds began cleared and reports Ended. Movement before the
        // first report shows only in the position, with a zero delta.
        if (f.began) {
            t.phase = TouchPhase::Began;
            t.deltaPosition = Vector2::zero();
            f.began = false;
        } else if (f.ended) {
            t.phase = f.canceled ? TouchPhase::Canceled : TouchPhase::Ended;
            gone = true;
        } else {
            t.phase = f.moved ? TouchPhase::Moved : TouchPhase::Stationary;
        }
        // The base for the next delta. From x 10, moves to 14 and 17 give one Moved with delta 7;
        // with no further event the next frame is Stationary with delta 0.
        f.reported = f.position;
        f.moved = false;
        if (!gone) fingers_[kept++] = f;
    }
    fingerCount_ = kept;

    out.mousePosition = mouse_;
    out.mouseScrollDelta = scroll_;
    out.mouseHeld = held_;
    out.mousePressed = pressed_;
    out.mouseReleased = released_;
    out.keysHeld = keysHeld_;
    out.keysPressed = keysPressed_;
    out.keysReleased = keysReleased_;
    out.screenWidth = width_;
    out.screenHeight = height_;

    // Cleared only after the copy above; held state stays for the next frame.
    scroll_ = Vector2::zero();
    pressed_ = released_ = 0;
    keysPressed_.reset();
    keysReleased_.reset();
}

}  // namespace loom
