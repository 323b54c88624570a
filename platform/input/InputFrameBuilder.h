// InputFrameBuilder: turns device events into frames. A backend reports what happened since the last
// frame — fingers down, moved and up, buttons, keys, the wheel, the screen size — and TakeFrame() makes
// the frame the game reads, with every phase and edge in place:
//   - a finger that began reports Began in this frame; one that ended reports Ended in the next frame it
//     is taken (a tap that begins and ends between two frames shows Began, then Ended a frame later);
//     fingers with no news report Stationary; deltaPosition is the move since the last reported frame;
//   - a button or key pressed and released between two frames shows both edges in one frame;
//   - held buttons, keys and fingers carry over from frame to frame.
// Events that contradict the state (moving a finger that is not down, pressing a held key) are refused
// and change nothing; each returns "" when accepted or a short reason, which input scripts report.
#pragma once

#include <array>
#include <string_view>

#include "platform/input/InputFrame.h"

namespace loom {

class InputFrameBuilder {
public:
    // Starts from nothing held, at the current Screen size.
    InputFrameBuilder();

    std::string_view SetScreenSize(int width, int height);
    void MouseMove(Vector2 position);
    std::string_view MouseDown(int button);  // 0 left, 1 right, 2 middle
    std::string_view MouseUp(int button);
    void Scroll(Vector2 delta);
    std::string_view KeyDown(KeyCode key);
    std::string_view KeyUp(KeyCode key);
    std::string_view TouchBegan(int fingerId, Vector2 position);
    std::string_view TouchMoved(int fingerId, Vector2 position);
    std::string_view TouchEnded(int fingerId, Vector2 position);
    std::string_view TouchCanceled(int fingerId, Vector2 position);

    // The frame made of everything reported since the last call; clears the per-frame edges.
    void TakeFrame(InputFrame& out);

    bool IsFingerDown(int fingerId) const;
    bool IsMouseDown(int button) const { return button >= 0 && button < InputFrame::kMouseButtons && (held_ >> button & 1); }
    bool IsKeyDown(KeyCode key) const { return keysHeld_.test(static_cast<std::size_t>(key)); }

private:
    struct Finger {
        int id = 0;
        Vector2 position, reported;
        bool began = false, moved = false, ended = false, canceled = false;
    };
    Finger* FindFinger(int id);
    std::string_view EndFinger(int fingerId, Vector2 position, bool canceled);

    std::array<Finger, InputFrame::kMaxTouches> fingers_{};
    int fingerCount_ = 0;
    Vector2 mouse_, scroll_;
    std::uint8_t held_ = 0, pressed_ = 0, released_ = 0;
    std::bitset<kKeyCodeCount> keysHeld_, keysPressed_, keysReleased_;
    int width_, height_;
};

}  // namespace loom
