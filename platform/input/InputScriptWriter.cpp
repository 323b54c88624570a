// InputScriptWriter: frame differences as events, events as text. Numbers are written in their
// shortest form that reads back to the same float.
#include "platform/input/InputScriptWriter.h"

#include <iterator>

#include <fmt/format.h>

namespace loom {

namespace {

using Kind = InputEvent::Kind;

// The presses and releases that take a button or key from held-or-not `was` to `now` with the edges
// seen this frame: each edge at least once, in the only order the states allow.
template <typename Emit>
void Edges(bool was, bool now, bool pressed, bool released, Emit emit) {
    // With both edges in one frame the replay starts from `was`: the first event has to flip it
    // and the second flips it back. A key that was up and finishes down gives down, up, down; one
    // held before and after gives up, down.
    if (pressed && released) {
        emit(!was);
        emit(was);
        if (now != was) emit(now);  // down-up-down (or up-down-up) within one frame
    } else if (pressed) {
        emit(true);
    } else if (released) {
        emit(false);
    }
}

}  // namespace

void InputScriptWriter::EventsBetween(const InputFrame& prev, const InputFrame& cur, std::vector<InputEvent>& out) {
    // A change on either side writes both, since the event carries the whole size. Floats hold
    // integers exactly up to 2^24, so script sizes survive the cast.
    if (cur.screenWidth != prev.screenWidth || cur.screenHeight != prev.screenHeight)
        out.push_back({Kind::Screen, 0,
                       {static_cast<float>(cur.screenWidth), static_cast<float>(cur.screenHeight)}});

    for (int i = 0; i < cur.touchCount; ++i) {
        const Touch& t = cur.touches[static_cast<std::size_t>(i)];
        // The phase already says what changed, so the touches of `prev` are not consulted.
        switch (t.phase) {
        case TouchPhase::Began: out.push_back({Kind::TouchBegan, t.fingerId, t.position}); break;
        case TouchPhase::Moved: out.push_back({Kind::TouchMoved, t.fingerId, t.position}); break;
        case TouchPhase::Ended: out.push_back({Kind::TouchEnded, t.fingerId, t.position}); break;
        case TouchPhase::Canceled: out.push_back({Kind::TouchCanceled, t.fingerId, t.position}); break;
        // Nothing is written, because playback makes a finger without an event Stationary.
        case TouchPhase::Stationary: break;
        }
    }

    bool mouseEvent = false;
    for (int b = 0; b < InputFrame::kMouseButtons; ++b) {
        // Bit b of each mask is button b, the same number AppendEvent uses to pick the button's
        // word.
        Edges((prev.mouseHeld >> b) & 1, (cur.mouseHeld >> b) & 1, (cur.mousePressed >> b) & 1, (cur.mouseReleased >> b) & 1, [&](bool down) {
            out.push_back({down ? Kind::MouseDown : Kind::MouseUp, b, cur.mousePosition});
            mouseEvent = true;
        });
    }
    // Button events already carry the new position, so a separate move is needed only in a frame
    // without them.
    if (!mouseEvent && cur.mousePosition != prev.mousePosition)
        out.push_back({Kind::MouseMove, 0, cur.mousePosition});
    // Scroll is an amount for this frame, not a held state, so it is compared with zero: two
    // frames with equal scroll write an event each.
    if (cur.mouseScrollDelta != Vector2::zero()) out.push_back({Kind::MouseScroll, 0, cur.mouseScrollDelta});

    // Starts at 1 because value 0 is KeyCode::None.
    for (int k = 1; k < kKeyCodeCount; ++k) {
        const auto bit = static_cast<std::size_t>(k);
        Edges(prev.keysHeld.test(bit), cur.keysHeld.test(bit), cur.keysPressed.test(bit), cur.keysReleased.test(bit),
              [&](bool down) { out.push_back({down ? Kind::KeyDown : Kind::KeyUp, k, {}}); });
    }
}

void InputScriptWriter::AppendEvent(std::string& out, const InputEvent& e) {
    auto to = std::back_inserter(out);
    // Indexed by button number, so e.code must be 0 to 2 for button events. Left is blank because
    // the script reads an unnamed button as left; the others bring their own trailing space, as in
    // `mouse down right 270 480`.
    constexpr const char* buttons[] = {"", "right ", "middle "};
    switch (e.kind) {
    case Kind::TouchBegan: fmt::format_to(to, "touch {} began {} {}", e.code, e.value.x, e.value.y); break;
    case Kind::TouchMoved: fmt::format_to(to, "touch {} moved {} {}", e.code, e.value.x, e.value.y); break;
    case Kind::TouchEnded: fmt::format_to(to, "touch {} ended {} {}", e.code, e.value.x, e.value.y); break;
    case Kind::TouchCanceled: fmt::format_to(to, "touch {} canceled {} {}", e.code, e.value.x, e.value.y); break;
    case Kind::MouseDown: fmt::format_to(to, "mouse down {}{} {}", buttons[e.code], e.value.x, e.value.y); break;
    case Kind::MouseUp: fmt::format_to(to, "mouse up {}{} {}", buttons[e.code], e.value.x, e.value.y); break;
    case Kind::MouseMove: fmt::format_to(to, "mouse move {} {}", e.value.x, e.value.y); break;
    case Kind::MouseScroll: fmt::format_to(to, "mouse scroll {} {}", e.value.x, e.value.y); break;
    case Kind::KeyDown: fmt::format_to(to, "key down {}", KeyCodeName(e.key())); break;
    case Kind::KeyUp: fmt::format_to(to, "key up {}", KeyCodeName(e.key())); break;
    case Kind::Screen:
        fmt::format_to(to, "screen {} {}", static_cast<int>(e.value.x), static_cast<int>(e.value.y));
        break;
    }
}

void InputScriptWriter::AppendLine(std::string& out, const std::vector<InputEvent>& events, int repeat) {
    if (events.empty()) out += '-';
    for (std::size_t i = 0; i < events.size(); ++i) {
        if (i) out += "; ";
        AppendEvent(out, events[i]);
    }
    // A line without a count is one frame, so 1 is left out; no events with a repeat of 30 gives
    // `- *30`.
    if (repeat > 1) fmt::format_to(std::back_inserter(out), " *{}", repeat);
    out += '\n';
}

}  // namespace loom
