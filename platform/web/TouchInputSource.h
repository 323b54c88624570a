// TouchInputSource: the page's touches, and a desktop browser's mouse, as the game's fingers. The
// browser build runs under the phone's input rules, so the mouse's left button is reported as one more
// finger. Positions are drawing-buffer pixels from the bottom-left corner, like every screen position
// of the game: CSS pixels from the canvas's top-left times the device-pixel ratio, flipped.
#pragma once

#include <array>

#include "platform/input/InputSource.h"

namespace loom::web {

class TouchInputSource final : public InputSource {
public:
    // Listens on the element `selector` (the canvas) until destroyed.
    explicit TouchInputSource(const char* selector);
    ~TouchInputSource() override;
    TouchInputSource(const TouchInputSource&) = delete;
    TouchInputSource& operator=(const TouchInputSource&) = delete;

    // The canvas's size in drawing-buffer pixels and its ratio to CSS pixels, for mapping positions.
    void SetSurface(int width, int height, double pixelRatio);
    void PollInput() override;
    // Lifts every finger (the tab was hidden, or the game paused): nothing stays held behind its back.
    void ReleaseAll();

    // Browser event ids are any integer; the game's fingers are numbered from 0 in the order they came.
    int FingerFor(long browserId, bool create);
    void Touch(int phase, long browserId, double cssX, double cssY);  // phase: 0 began 1 moved 2 ended 3 canceled

private:
    static constexpr int kMouseId = -1;
    struct Slot {
        long browserId = 0;
        bool used = false;
        Vector2 last;  // where the finger was last reported, for lifting it there
    };

    Vector2 ToScreen(double cssX, double cssY) const;

    const char* selector_;
    std::array<Slot, InputFrame::kMaxTouches> slots_{};
    int height_ = 1;
    double ratio_ = 1.0;
    bool mouseDown_ = false;

    friend struct TouchCallbacks;
};

}  // namespace loom::web
