// Anchored placement.
#include "platform/ui/UIRect.h"

#include "platform/data/Reflect.h"

namespace loom {

// Works out a piece's pixel rectangle from its parent's, with one formula for both fixed and
// stretched pieces.
Rect UIRect::Place(const Rect& parent, float unit) const {
    const float ax0 = parent.x + parent.width * anchorMin.x, ax1 = parent.x + parent.width * anchorMax.x;
    const float ay0 = parent.y + parent.height * anchorMin.y, ay1 = parent.y + parent.height * anchorMax.y;
    // Anchors from 0 to 1 with a sizeDelta of -20 at unit 2 leave 960 of a 1000-pixel parent.
    const float w = (ax1 - ax0) + sizeDelta.x * unit, h = (ay1 - ay0) + sizeDelta.y * unit;
    // The pivot sits at the anchors' point that matches it, moved by anchoredPosition.
    const float px = ax0 + (ax1 - ax0) * pivot.x + anchoredPosition.x * unit;
    const float py = ay0 + (ay1 - ay0) * pivot.y + anchoredPosition.y * unit;
    // Steps back from the pivot to the bottom-left corner: a pivot of 0.5 at 500 with a width of
    // 200 gives x = 400.
    return {px - w * pivot.x, py - h * pivot.y, w, h};
}

LOOM_COMPONENT(UIRect) {
    r.Field("anchorMin", &UIRect::anchorMin);
    r.Field("anchorMax", &UIRect::anchorMax);
    r.Field("pivot", &UIRect::pivot);
    r.Field("anchoredPosition", &UIRect::anchoredPosition);
    r.Field("sizeDelta", &UIRect::sizeDelta);
}

}  // namespace loom
