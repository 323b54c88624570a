// The canvas and its anchored pieces: what the layout pass puts where, on screens of different shapes.
#include "UIFixture.h"

namespace loom::testing {
namespace {

using UILayoutTest = UIFixture;

// The tutorial case: a 100 × 50 piece anchored to the top-right corner, 20 units in from each edge, on
// the reference phone and on a taller and a wider screen. The canvas scales by the smaller ratio, so the
// piece keeps its reference proportions and its distance to the corner it is anchored to.
TEST_F(UILayoutTest, PiecesFollowTheirAnchorsAtEveryAspectRatio) {
    UIRect* corner = Piece("Corner", {1, 1}, {1, 1}, {-20, -20}, {100, 50});
    corner->pivot = {1, 1};
    struct Case { int w, h; float scale; } cases[] = {
        {540, 960, 1.0f},    // the reference portrait phone
        {540, 1260, 1.0f},   // 9:21, width decides
        {1080, 1920, 2.0f},  // the same shape at twice the pixels
        {720, 960, 1.0f},    // 3:4, height decides
    };
    for (const Case& c : cases) {
        Layout(c.w, c.h);
        const Rect r = corner->screenRect();
        SCOPED_TRACE(::testing::Message() << c.w << "x" << c.h);
        EXPECT_FLOAT_EQ(r.xMax(), c.w - 20 * c.scale);
        EXPECT_FLOAT_EQ(r.yMax(), c.h - 20 * c.scale);
        EXPECT_FLOAT_EQ(r.width, 100 * c.scale);
        EXPECT_FLOAT_EQ(r.height, 50 * c.scale);
    }
}

// Spread anchors stretch with the parent; sizeDelta shrinks the stretch; children place inside.
TEST_F(UILayoutTest, StretchedPiecesAndChildrenPlaceInsideTheirParent) {
    UIRect* bar = Piece("Bar", {0, 1}, {1, 1}, {0, 0}, {-40, 100});
    bar->pivot = {0.5f, 1};
    UIRect* fill = Piece("Fill", {0, 0}, {0.25f, 1}, {0, 0}, {0, 0}, bar->transform());
    Layout(540, 960);
    EXPECT_EQ(bar->screenRect(), Rect(20, 860, 500, 100));
    EXPECT_EQ(fill->screenRect(), Rect(20, 860, 125, 100));
}

// Inactive objects and hidden views are skipped: nothing of them is drawn and they are not laid out.
TEST_F(UILayoutTest, InactivePiecesAndHiddenViewsDrawNothing) {
    UIRect* panel = Piece("Panel", {0, 0}, {1, 1}, {}, {});
    UIView* view = panel->gameObject()->AddComponent<UIView>();
    UIRect* box = Piece("Box", {0.5f, 0.5f}, {0.5f, 0.5f}, {}, {50, 50}, panel->transform());
    box->gameObject()->AddComponent<UIImage>();
    Layout(540, 960);
    EXPECT_EQ(canvas_->drawList().quadCount(), 0u) << "a view starts hidden";
    EXPECT_FALSE(box->laidOut());
    view->Show(true);
    Layout(540, 960);
    EXPECT_EQ(canvas_->drawList().quadCount(), 1u);
    EXPECT_TRUE(box->laidOut());
    box->gameObject()->SetActive(false);
    Layout(540, 960);
    EXPECT_EQ(canvas_->drawList().quadCount(), 0u);
}

// A rounded box is nine pieces cut from the corner disc; a fill shows only its part.
TEST_F(UILayoutTest, ImagesDrawRoundedBoxesAndFillAmounts) {
    UIRect* r = Piece("Bar", {0, 0}, {0, 0}, {100, 100}, {200, 40});
    r->pivot = {0, 0};
    UIImage* image = r->gameObject()->AddComponent<UIImage>();
    image->imageType = UIImageType::Rounded;
    Layout(540, 960);
    EXPECT_EQ(canvas_->drawList().quadCount(), 9u);
    image->imageType = UIImageType::Simple;
    image->fillMethod = UIFillMethod::Horizontal;
    image->fillAmount = 0.25f;
    Layout(540, 960);
    ASSERT_EQ(canvas_->drawList().quadCount(), 1u);
    const auto& v = canvas_->drawList().vertices();
    EXPECT_FLOAT_EQ(v[0].x, 100);
    EXPECT_FLOAT_EQ(v[1].x, 150) << "a quarter of 200";
    EXPECT_FLOAT_EQ(v[1].u, 0.25f);
    image->fillMethod = UIFillMethod::Vertical;
    image->fillOrigin = 1;
    image->fillAmount = 0.5f;
    Layout(540, 960);
    EXPECT_FLOAT_EQ(canvas_->drawList().vertices()[0].y, 120) << "the top half of 100..140";
    image->fillAmount = 0;
    Layout(540, 960);
    EXPECT_EQ(canvas_->drawList().quadCount(), 0u);
}

}  // namespace
}  // namespace loom::testing
