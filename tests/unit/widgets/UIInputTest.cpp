// The UI takes a touch first: a finger that lands on a control (or a blocking backdrop) works the
// control and never reaches the game's input; any other finger passes through untouched.
#include "UIFixture.h"
#include "platform/input/InputFrameBuilder.h"
#include "platform/ui/UISlider.h"
#include "platform/ui/UIToggle.h"

namespace loom::testing {
namespace {

class UIInputTest : public UIFixture {
protected:
    void SetUp() override {
        UIFixture::SetUp();
        UIRect* r = Piece("Pause", {1, 1}, {1, 1}, {-60, -60}, {80, 80});
        button_ = r->gameObject()->AddComponent<UIButton>();
        r->gameObject()->AddComponent<UIImage>();
        heard_ += button_->onClick.Add(this, &UIInputTest::Clicked);
        Layout(540, 960);
    }
    void Clicked() { ++clicks_; }
    // One frame of input as the frame loop hands it in, then the UI's pick.
    void Frame() {
        builder_.TakeFrame(frame_);
        Input::BeginFrame(frame_);
        ui_.AfterInput();
        ui_.Render();
    }
    InputFrameBuilder builder_;
    InputFrame frame_;
    UIButton* button_ = nullptr;
    int clicks_ = 0;
    loom::Subscriptions heard_;  // what this fixture hears, until it goes
};

// The button is drawn with its centre 60 units in from the top-right corner.
TEST_F(UIInputTest, ATapOnAButtonClicksItAndTheGameNeverSeesTheFinger) {
    builder_.TouchBegan(1, {480, 900});
    Frame();
    EXPECT_EQ(Input::touchCount(), 0);
    EXPECT_TRUE(button_->pressed());
    builder_.TouchMoved(1, {482, 898});
    Frame();
    EXPECT_EQ(Input::touchCount(), 0);
    EXPECT_EQ(clicks_, 0) << "a click is a release";
    builder_.TouchEnded(1, {482, 898});
    Frame();
    EXPECT_EQ(Input::touchCount(), 0);
    EXPECT_EQ(clicks_, 1);
    EXPECT_FALSE(button_->pressed());
}

TEST_F(UIInputTest, AFingerElsewhereReachesTheGameAndAReleaseOutsideClicksNothing) {
    builder_.TouchBegan(1, {270, 300});   // the track
    builder_.TouchBegan(2, {480, 900});   // the button, with a second finger
    Frame();
    ASSERT_EQ(Input::touchCount(), 1);
    EXPECT_EQ(Input::GetTouch(0).fingerId, 1);
    builder_.TouchMoved(2, {200, 500});   // slid off the button
    builder_.TouchEnded(2, {200, 500});
    Frame();
    Frame();
    EXPECT_EQ(clicks_, 0);
    EXPECT_EQ(Input::touchCount(), 1) << "the first finger still steers";
}

TEST_F(UIInputTest, TheMouseButtonIsTakenTheSameWay) {
    builder_.MouseMove({480, 900});
    builder_.MouseDown(0);
    Frame();
    EXPECT_FALSE(Input::GetMouseButtonDown(0));
    EXPECT_FALSE(Input::GetMouseButton(0));
    builder_.MouseUp(0);
    Frame();
    EXPECT_FALSE(Input::GetMouseButtonUp(0));
    EXPECT_EQ(clicks_, 1);
    builder_.MouseMove({100, 100});
    builder_.MouseDown(0);
    Frame();
    EXPECT_TRUE(Input::GetMouseButtonDown(0)) << "off the button the game has the mouse";
}

// A backdrop marked as a touch target keeps the game from the touches it covers; a hidden view's
// controls take nothing.
TEST_F(UIInputTest, BackdropsBlockAndHiddenViewsLetThrough) {
    UIRect* panel = Piece("Panel", {0, 0}, {1, 1}, {}, {});
    UIView* view = panel->gameObject()->AddComponent<UIView>();
    UIRect* shade = Piece("Shade", {0, 0}, {1, 1}, {}, {}, panel->transform());
    shade->gameObject()->AddComponent<UIImage>()->raycastTarget = true;
    Layout(540, 960);
    builder_.TouchBegan(1, {270, 300});
    Frame();
    EXPECT_EQ(Input::touchCount(), 1) << "the view is hidden";
    builder_.TouchEnded(1, {270, 300});
    Frame();
    view->Show(true);
    Layout(540, 960);
    builder_.TouchBegan(2, {270, 300});
    Frame();
    EXPECT_EQ(Input::touchCount(), 0);
}

TEST_F(UIInputTest, TogglesFlipOnATapAndSlidersFollowADrag) {
    UIRect* t = Piece("Toggle", {0, 0}, {0, 0}, {100, 100}, {100, 50});
    t->gameObject()->AddComponent<UIImage>();
    auto* toggle = t->gameObject()->AddComponent<UIToggle>();
    bool last = true;
    int changes = 0;
    struct Sink { bool* last; int* n; void On(bool v) { *last = v; ++*n; } } sink{&last, &changes};
    loom::Subscriptions heard;
    heard += toggle->onValueChanged.Add(&sink, &Sink::On);
    UIRect* s = Piece("Slider", {0, 0}, {0, 0}, {270, 300}, {200, 20});
    auto* slider = s->gameObject()->AddComponent<UISlider>();
    Layout(540, 960);
    builder_.TouchBegan(1, {100, 100});
    Frame();
    builder_.TouchEnded(1, {100, 100});
    Frame();
    EXPECT_FALSE(toggle->isOn);
    EXPECT_EQ(changes, 1);
    EXPECT_FALSE(last);
    builder_.TouchBegan(2, {220, 300});   // the slider's left end is at 170
    Frame();
    EXPECT_NEAR(slider->value, 0.25f, 1e-4);
    builder_.TouchMoved(2, {400, 300});
    Frame();
    EXPECT_FLOAT_EQ(slider->value, 1.0f) << "clamped at the right end";
}

}  // namespace
}  // namespace loom::testing
