// Views: shown and hidden at once or animated on unscaled time, their states, their progress reports
// and the list of visible views.
#include <vector>

#include "UIFixture.h"

namespace loom::testing {
namespace {

class UIViewTest : public UIFixture {
protected:
    void SetUp() override {
        UIFixture::SetUp();
        view_ = Piece("View", {0, 0}, {1, 1}, {}, {})->gameObject()->AddComponent<UIView>();
        heard_ += view_->OnVisibilityChanged.Add(this, &UIViewTest::Report);
    }
    void Report(float f) { reports_.push_back({f, view_->state()}); }
    void Frames(int n, float dt = 1.0f / 60) {
        for (int i = 0; i < n; ++i) {
            Time::BeginFrame(dt);
            ui_.Animate();
        }
    }
    struct Seen {
        float f;
        UIViewState state;
    };
    UIView* view_ = nullptr;
    std::vector<Seen> reports_;
    loom::Subscriptions heard_;  // what this fixture hears, until it goes
};

TEST_F(UIViewTest, InstantShowAndHideReportOnceInTheirFinalState) {
    view_->Show(true);
    ASSERT_EQ(reports_.size(), 1u);
    EXPECT_EQ(reports_[0].f, 1.0f);
    EXPECT_EQ(reports_[0].state, UIViewState::Visible);
    // The list is static and compared whole, so no other view may be visible while this runs.
    EXPECT_EQ(UIView::VisibleViews(), std::vector<UIView*>{view_});
    view_->Hide(true);
    ASSERT_EQ(reports_.size(), 2u);
    EXPECT_EQ(reports_[1].f, 0.0f);
    EXPECT_EQ(reports_[1].state, UIViewState::Hidden);
    EXPECT_TRUE(UIView::VisibleViews().empty());
}

// An animated show climbs over its duration of unscaled time; only the last report, 1, comes in the
// visible state. A stopped game clock (a pause) does not hold it up.
TEST_F(UIViewTest, AnimatedShowClimbsOnUnscaledTimeAndEndsVisible) {
    Time::setTimeScale(0);
    view_->animationDuration = 0.25f;
    view_->Show(false);
    EXPECT_EQ(view_->state(), UIViewState::Showing);
    EXPECT_TRUE(reports_.empty()) << "nothing is reported before the first step";
    EXPECT_EQ(UIView::VisibleViews().size(), 1u) << "a showing view counts as visible";
    Frames(15);
    // Restored before the first ASSERT, which could leave the test early with the clock still
    // stopped.
    Time::setTimeScale(1);
    ASSERT_GE(reports_.size(), 2u);
    // Stops one short of the end, as the last report has its own state; writing i + 1 keeps an
    // empty list from wrapping below zero.
    for (std::size_t i = 0; i + 1 < reports_.size(); ++i) {
        EXPECT_LT(reports_[i].f, reports_[i + 1].f);
        EXPECT_EQ(reports_[i].state, UIViewState::Showing);
    }
    EXPECT_EQ(reports_.back().f, 1.0f);
    EXPECT_EQ(reports_.back().state, UIViewState::Visible);
    const std::size_t n = reports_.size();
    // 0.25 s times 60 is 15 frames; one either way allows for rounding.
    EXPECT_LE(n, 16u);
    EXPECT_GE(n, 14u) << "0.25 s at 60 frames a second";
    Frames(5);
    EXPECT_EQ(reports_.size(), n) << "a visible view reports no more";
}

TEST_F(UIViewTest, AnimatedHideEndsHiddenAndLeavesTheVisibleList) {
    view_->Show(true);
    reports_.clear();
    view_->Hide(false);
    EXPECT_EQ(view_->state(), UIViewState::Hiding);
    // The view leaves the list as the hide starts, not when it ends.
    EXPECT_TRUE(UIView::VisibleViews().empty());
    // Half a second, which has to cover the default duration, as none is set here.
    Frames(30);
    ASSERT_FALSE(reports_.empty());
    EXPECT_EQ(reports_.back().f, 0.0f);
    EXPECT_EQ(reports_.back().state, UIViewState::Hidden);
    view_->Hide(false);
    EXPECT_EQ(view_->state(), UIViewState::Hidden) << "hiding a hidden view does nothing";
}

TEST_F(UIViewTest, ShowingAVisibleViewChangesNothing) {
    view_->Show(true);
    reports_.clear();
    view_->Show(false);
    EXPECT_EQ(view_->state(), UIViewState::Visible);
    // A few frames would bring out an animation started by mistake.
    Frames(3);
    EXPECT_TRUE(reports_.empty());
}

}  // namespace
}  // namespace loom::testing
