// Touch routing, view animation and layout at their points of the frame.
#include "platform/ui/UISystem.h"

#include "platform/core/Time.h"
#include "platform/input/Input.h"
#include "platform/input/Screen.h"
#include "platform/ui/UIRect.h"
#include "platform/ui/UISelectable.h"
#include "platform/ui/UIView.h"

namespace loom {

// Routes touches and the primary mouse button to controls, steps the views and lays out the
// canvases. AfterInput pairs each touch with a Capture, lets Route press, move or release its
// target, and puts back an input frame without what was taken. Hits are tested against the last
// layout, so one is made first when there has been none.
void UISystem::LayoutNow() { layout_.Run(Screen::width(), Screen::height()); }

UISystem::Capture* UISystem::Find(int fingerId) {
    for (Capture& c : touches_)
        if (c.active && c.fingerId == fingerId) return &c;
    return nullptr;
}

UISystem::Capture* UISystem::FreeSlot() {
    for (Capture& c : touches_)
        if (!c.active) return &c;
    return nullptr;
}

bool UISystem::Route(Capture& c, bool began, bool held, bool ended, bool canceled, Vector2 p) {
    if (began && !c.active) {
        const UILayout::Hit hit = layout_.HitTest(p);
        if (!hit.rect) return false;
        c.active = true;
        c.target = hit.selectable;
        if (UISelectable* s = c.target.get()) s->PointerDown(p);
    }
    if (!c.active) return false;
    UISelectable* s = c.target.get();
    if (canceled) {
        if (s) s->PointerCancel();
        c = {};
    } else if (ended) {
        // The rect pointer is null once the control is disabled, and a rect that is not laid out
        // has no current place; either makes the release count as outside.
        const bool inside = s && s->rect() && s->rect()->laidOut() && s->rect()->screenRect().Contains(p);
        if (s) s->PointerUp(p, inside);
        c = {};
    } else if (held && s) {
        s->PointerMove(p);
    }
    return true;
}

void UISystem::AfterInput() {
    if (layout_.passes() == 0) LayoutNow();
    const InputFrame& raw = Input::frame();
    filtered_ = raw;
    bool changed = false;
    int kept = 0;
    for (int i = 0; i < raw.touchCount && i < InputFrame::kMaxTouches; ++i) {
        const Touch& t = raw.touches[static_cast<std::size_t>(i)];
        Capture* c = Find(t.fingerId);
        if (!c && t.phase == TouchPhase::Began) c = FreeSlot();
        const bool taken = c && Route(*c, t.phase == TouchPhase::Began, true, t.phase == TouchPhase::Ended,
                                      t.phase == TouchPhase::Canceled, t.position);
        if (taken) {
            // Route resets the slot on an end or cancel, so the id is stored only while the
            // capture lives on.
            if (c->active) c->fingerId = t.fingerId;
            changed = true;
            continue;
        }
        // Touches left over are packed to the front: if the first of three is taken, the others
        // land at 0 and 1.
        filtered_.touches[static_cast<std::size_t>(kept++)] = t;
    }
    filtered_.touchCount = kept;
    const bool down = raw.mousePressed & 1u, held = raw.mouseHeld & 1u, up = raw.mouseReleased & 1u;
    if (down || mouse_.active) {
        const Vector2 p = raw.mousePosition;
        bool taken = Route(mouse_, down, held, false, false, p);
        // A quick click can have down and up set in one frame, so the release is routed second,
        // once the press has made the capture.
        if (up) taken = Route(mouse_, false, false, true, false, p) || taken;
        if (taken) {
            // Only bit 0 is cleared; the other buttons pass through.
            filtered_.mousePressed &= static_cast<std::uint8_t>(~1u);
            filtered_.mouseHeld &= static_cast<std::uint8_t>(~1u);
            filtered_.mouseReleased &= static_cast<std::uint8_t>(~1u);
            changed = true;
        }
    }
    if (changed) Input::BeginFrame(filtered_);
}

void UISystem::Animate() {
    const float dt = Time::unscaledDeltaTime();
    // By index: a visibility handler may wake another view, which joins the list.
    const auto& views = UIView::All();
    for (std::size_t i = 0; i < views.size(); ++i) views[i]->Step(dt);
}

void UISystem::Render() { LayoutNow(); }

}  // namespace loom
