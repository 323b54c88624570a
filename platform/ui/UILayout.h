// UILayout: one pass over the enabled canvases, lowest sortingOrder first, that places every piece in
// screen pixels, fills each canvas's draw list for the frame in drawing order, and remembers which pieces catch touches
// (controls, and graphics marked raycastTarget) so a touch can be tested against what was drawn.
// Pieces of an inactive object, and everything inside a hidden view, are skipped; a view that is
// fading is drawn faded and scaled about its centre, and catches touches unless it is hiding.
#pragma once

#include <cstdint>
#include <vector>

#include "platform/math/Color.h"
#include "platform/math/Rect.h"
#include "platform/math/Vector2.h"

namespace loom {

class Canvas;
class Transform;
class UIRect;
class UISelectable;
class UIDrawList;

class UILayout {
public:
    struct Hit {
        UIRect* rect = nullptr;               // null: nothing of the UI is there
        UISelectable* selectable = nullptr;   // null: a backdrop that only blocks
        Rect screenRect;
    };

    // Lays out every enabled canvas on a width × height pixel screen.
    void Run(int width, int height);
    // The topmost piece that catches a touch at `p` (pixels) in the last pass.
    Hit HitTest(Vector2 p) const;

    std::int64_t passes() const { return passes_; }

private:
    void Visit(UIDrawList& out, Transform* t, const Rect& parent, float unit, Color tint, bool touchable);

    std::vector<Hit> hits_;
    std::vector<Canvas*> canvases_;
    std::int64_t passes_ = 0;
    std::int64_t frame_ = 0;  // this pass's number in the engine context, read once rather than per piece
};

}  // namespace loom
