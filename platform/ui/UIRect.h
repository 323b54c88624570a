// UIRect: where a piece of the interface sits, anchored to its parent's rectangle (the canvas for a
// top-level piece). Anchors are fractions of the parent (0, 0 bottom-left … 1, 1 top-right); where the
// two anchors meet, sizeDelta is the size, and where they spread, sizeDelta is added to the spread.
// anchoredPosition moves the pivot away from the anchors' reference point. Offsets and sizes are in the
// canvas's reference units (a 540-unit-wide portrait phone), scaled to pixels by the canvas.
//
// The layout pass (UISystem) writes screenRect(): pixels from the bottom-left corner, as drawn this
// frame, so a touch is tested against exactly what the player sees.
#pragma once

#include <cstdint>

#include "platform/core/Component.h"
#include "platform/math/Rect.h"
#include "platform/math/Vector2.h"

namespace loom {

class UIGraphic;
class UISelectable;
class UIView;

class UIRect final : public Component {
public:
    Vector2 anchorMin{0.5f, 0.5f};
    Vector2 anchorMax{0.5f, 0.5f};
    Vector2 pivot{0.5f, 0.5f};
    Vector2 anchoredPosition;       // reference units
    Vector2 sizeDelta{100, 100};    // reference units

    // This rectangle inside `parent` (pixels), with `unit` pixels per reference unit.
    Rect Place(const Rect& parent, float unit) const;

    const Rect& screenRect() const { return screenRect_; }
    // Whether the last layout pass drew this piece (its object active, its view not hidden).
    bool laidOut() const { return laidOutFrame_ == layoutFrame_.in(context()); }

    // Filled by the pieces on the same object when they are enabled.
    UIGraphic* graphic() const { return graphic_; }
    UISelectable* selectable() const { return selectable_; }
    UIView* view() const { return view_; }

private:
    friend class UIGraphic;
    friend class UISelectable;
    friend class UIView;
    friend class UILayout;

    Rect screenRect_;
    std::int64_t laidOutFrame_ = -1;
    static inline PerContext<std::int64_t> layoutFrame_;  // layout passes of each engine context
    UIGraphic* graphic_ = nullptr;
    UISelectable* selectable_ = nullptr;
    UIView* view_ = nullptr;
};

}  // namespace loom
