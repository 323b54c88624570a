// The layout pass: canvases in order, pieces depth first.
#include "platform/ui/UILayout.h"

#include "platform/core/GameObject.h"
#include "platform/core/Transform.h"
#include "platform/ui/Canvas.h"
#include "platform/ui/UIGraphic.h"
#include "platform/ui/UIRect.h"
#include "platform/ui/UISelectable.h"
#include "platform/ui/UIView.h"
#include "platform/ui/UIDrawList.h"

namespace loom {

namespace {

// Scales around the centre: x 100 and width 200 at scale 0.5 become x 150 and width 100.
Rect ScaleAbout(const Rect& r, float s) {
    const Vector2 c = r.center();
    return {c.x - r.width * s * 0.5f, c.y - r.height * s * 0.5f, r.width * s, r.height * s};
}

Color Multiply(Color a, Color b) { return {a.r * b.r, a.g * b.g, a.b * b.b, a.a * b.a}; }

}  // namespace

void UILayout::Run(int width, int height) {
    ++passes_;
    // Every piece visited in this pass is stamped with this number, so a piece that was skipped
    // keeps an older one.
    frame_ = ++*UIRect::layoutFrame_;
    hits_.clear();
    // Insertion sort by sortingOrder keeps equal orders as enabled, and needs no scratch memory.
    canvases_.assign(Canvas::All().begin(), Canvas::All().end());
    for (std::size_t i = 1; i < canvases_.size(); ++i)
        for (std::size_t j = i; j > 0 && canvases_[j - 1]->sortingOrder > canvases_[j]->sortingOrder; --j)
            std::swap(canvases_[j - 1], canvases_[j]);
    const Rect screen{0, 0, static_cast<float>(width), static_cast<float>(height)};
    for (Canvas* canvas : canvases_) {
        UIDrawList& out = canvas->drawList();
        // Cleared before the active check, so a canvas that is skipped does not keep last frame's
        // quads.
        out.Clear(width, height);
        if (!canvas->isActiveAndEnabled()) continue;
        const float unit = canvas->ScaleFor(width, height);
        for (Transform* child : canvas->transform()->children()) Visit(out, child, screen, unit, Color::white(), true);
    }
}

void UILayout::Visit(UIDrawList& out, Transform* t, const Rect& parent, float unit, Color tint, bool touchable) {
    GameObject* go = t->gameObject();
    // Returning here leaves out the whole subtree, not just this object.
    if (!go->activeSelf()) return;
    UIRect* ui = go->GetComponent<UIRect>();
    // An object without a UIRect is transparent to layout: its children are placed in its parent's
    // rectangle.
    Rect rect = ui ? ui->Place(parent, unit) : parent;
    if (ui) {
        if (UIView* view = ui->view()) {
            if (view->state() == UIViewState::Hidden) return;
            tint.a *= view->alpha();
            const float s = view->scale();
            rect = ScaleAbout(rect, s);
            // The unit shrinks or grows with the rectangle, so the children scale along with the
            // view.
            unit *= s;
            // A view on its way out is still drawn, but nothing inside it takes touches any more.
            touchable = touchable && view->state() != UIViewState::Hiding;
        }
        UISelectable* sel = ui->selectable();
        if (sel) {
            // Called before tint() and scale() are read, so both reflect the look just applied.
            sel->ApplyLook();
            tint = Multiply(tint, sel->tint());
            rect = ScaleAbout(rect, sel->scale());
            unit *= sel->scale();
        }
        ui->screenRect_ = rect;
        ui->laidOutFrame_ = frame_;
        UIGraphic* g = ui->graphic();
        if (g && g->enabled()) g->Draw(out, rect, unit, tint);
        // A control catches touches even without a graphic, while a graphic alone must be enabled
        // and marked as a raycast target.
        if (touchable && (sel || (g && g->enabled() && g->raycastTarget))) hits_.push_back({ui, sel, rect});
    }
    for (Transform* child : t->children()) Visit(out, child, rect, unit, tint, touchable);
}

UILayout::Hit UILayout::HitTest(Vector2 p) const {
    // Hits were added in drawing order, so searching backwards finds the topmost piece first.
    for (auto it = hits_.rbegin(); it != hits_.rend(); ++it)
        if (it->screenRect.Contains(p)) return *it;
    return {};
}

}  // namespace loom
