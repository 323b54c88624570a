// Touch and mouse events from the page, reported to the frame builder as fingers.
#include "platform/web/TouchInputSource.h"

#include <emscripten/html5.h>

namespace loom::web {

// Turns browser events into calls on the TouchInputSource that registered them, which arrives as
// the untyped `user` pointer. Touch then finds or claims a slot for the browser's id, and the
// slot's index is the finger number the frame builder sees until the touch ends. PollInput
// publishes what the builder gathered between polls. The mouse takes the same path under a
// reserved id, with `mouseDown_` separating drags from plain hovering.
struct TouchCallbacks {
    static EM_BOOL OnTouch(int type, const EmscriptenTouchEvent* e, void* user) {
        auto* self = static_cast<TouchInputSource*>(user);
        const int phase = type == EMSCRIPTEN_EVENT_TOUCHSTART  ? 0
                          : type == EMSCRIPTEN_EVENT_TOUCHMOVE ? 1
                          : type == EMSCRIPTEN_EVENT_TOUCHEND  ? 2
                                                               : 3;
        // The event also lists fingers that did not change. When a second finger lands beside a
        // resting one, only the second may be reported, or the first would begin again. The
        // event's array holds 32 entries.
        for (int i = 0; i < e->numTouches && i < 32; ++i) {
            const EmscriptenTouchPoint& t = e->touches[i];
            if (t.isChanged) self->Touch(phase, t.identifier, t.targetX, t.targetY);
        }
        return EM_TRUE;  // no emulated mouse events, no scrolling or zooming
    }
    static EM_BOOL OnMouse(int type, const EmscriptenMouseEvent* e, void* user) {
        auto* self = static_cast<TouchInputSource*>(user);
        // A move event reports button 0 whatever is held, so the button is checked only for
        // presses and releases. Other buttons are left to the page.
        if (e->button != 0 && type != EMSCRIPTEN_EVENT_MOUSEMOVE) return EM_FALSE;
        if (type == EMSCRIPTEN_EVENT_MOUSEDOWN && !self->mouseDown_) {
            self->mouseDown_ = true;
            self->Touch(0, TouchInputSource::kMouseId, e->targetX, e->targetY);
        } else if (type == EMSCRIPTEN_EVENT_MOUSEMOVE && self->mouseDown_) {
            self->Touch(1, TouchInputSource::kMouseId, e->targetX, e->targetY);
        } else if (type == EMSCRIPTEN_EVENT_MOUSEUP && self->mouseDown_) {
            self->mouseDown_ = false;
            self->Touch(2, TouchInputSource::kMouseId, e->targetX, e->targetY);
        }
        return EM_TRUE;
    }
};

TouchInputSource::TouchInputSource(const char* selector) : selector_(selector) {
    emscripten_set_touchstart_callback(selector_, this, EM_FALSE, &TouchCallbacks::OnTouch);
    emscripten_set_touchmove_callback(selector_, this, EM_FALSE, &TouchCallbacks::OnTouch);
    emscripten_set_touchend_callback(selector_, this, EM_FALSE, &TouchCallbacks::OnTouch);
    emscripten_set_touchcancel_callback(selector_, this, EM_FALSE, &TouchCallbacks::OnTouch);
    emscripten_set_mousedown_callback(selector_, this, EM_FALSE, &TouchCallbacks::OnMouse);
    // Moves and the release are followed on the whole page, so a drag that leaves the canvas still ends.
    emscripten_set_mousemove_callback(EMSCRIPTEN_EVENT_TARGET_DOCUMENT, this, EM_FALSE, &TouchCallbacks::OnMouse);
    emscripten_set_mouseup_callback(EMSCRIPTEN_EVENT_TARGET_DOCUMENT, this, EM_FALSE, &TouchCallbacks::OnMouse);
}

TouchInputSource::~TouchInputSource() {
    // A null callback unregisters the handler. Without this the browser would keep calling with a
    // pointer to a destroyed object.
    emscripten_set_touchstart_callback(selector_, nullptr, EM_FALSE, nullptr);
    emscripten_set_touchmove_callback(selector_, nullptr, EM_FALSE, nullptr);
    emscripten_set_touchend_callback(selector_, nullptr, EM_FALSE, nullptr);
    emscripten_set_touchcancel_callback(selector_, nullptr, EM_FALSE, nullptr);
    emscripten_set_mousedown_callback(selector_, nullptr, EM_FALSE, nullptr);
    emscripten_set_mousemove_callback(EMSCRIPTEN_EVENT_TARGET_DOCUMENT, nullptr, EM_FALSE, nullptr);
    emscripten_set_mouseup_callback(EMSCRIPTEN_EVENT_TARGET_DOCUMENT, nullptr, EM_FALSE, nullptr);
}

void TouchInputSource::SetSurface(int width, int height, double pixelRatio) {
    height_ = height;
    // Zero, negative and NaN ratios all fail the comparison and become 1.
    ratio_ = pixelRatio > 0 ? pixelRatio : 1.0;
    builder().SetScreenSize(width, height);
}

void TouchInputSource::PollInput() { Publish(); }

Vector2 TouchInputSource::ToScreen(double cssX, double cssY) const {
    // With height 1920 and ratio 2, CSS (100, 200) becomes (200, 1920 - 400) = (200, 1520).
    return {static_cast<float>(cssX * ratio_), static_cast<float>(height_ - cssY * ratio_)};
}

int TouchInputSource::FingerFor(long browserId, bool create) {
    for (int i = 0; i < static_cast<int>(slots_.size()); ++i)
        if (slots_[i].used && slots_[i].browserId == browserId) return i;
    // Only a touch that begins may claim a slot, so a finger ignored at its start stays ignored
    // when a slot frees up later.
    if (!create) return -1;
    for (int i = 0; i < static_cast<int>(slots_.size()); ++i)
        if (!slots_[i].used) {
            // The lowest free slot is taken: if finger 0 lifts while 1 stays down, the next touch
            // is 0 again.
            slots_[i] = {browserId, true, {}};
            return i;
        }
    return -1;  // more fingers than the game follows: this one is ignored
}

void TouchInputSource::Touch(int phase, long browserId, double cssX, double cssY) {
    const int finger = FingerFor(browserId, phase == 0);
    if (finger < 0) return;
    const Vector2 p = ToScreen(cssX, cssY);
    slots_[finger].last = p;
    switch (phase) {
        case 0: builder().TouchBegan(finger, p); break;
        case 1: builder().TouchMoved(finger, p); break;
        case 2: builder().TouchEnded(finger, p); slots_[finger].used = false; break;
        default: builder().TouchCanceled(finger, p); slots_[finger].used = false; break;
    }
}

void TouchInputSource::ReleaseAll() {
    for (int i = 0; i < static_cast<int>(slots_.size()); ++i)
        if (slots_[i].used) {
            // Canceled, not ended, at the last known position. The browser's own later end for
            // this id finds no slot and is dropped.
            builder().TouchCanceled(i, slots_[i].last);
            slots_[i].used = false;
        }
    mouseDown_ = false;
}

}  // namespace loom::web
