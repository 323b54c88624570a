// The interface as pixels: drawn over the 3D scene in the same frame, glyphs where the layout puts
// them, a button pressed by a touch where it is drawn, and the canvas scaled to screens of two shapes.
#include <algorithm>

#include "GlFixture.h"
#include "platform/input/Input.h"
#include "platform/input/InputFrameBuilder.h"
#include "platform/ui/Canvas.h"
#include "platform/ui/UIButton.h"
#include "platform/ui/UIImage.h"
#include "platform/ui/UIRect.h"
#include "platform/ui/UISystem.h"
#include "platform/ui/UIText.h"
#include "platform/render/gl/RenderSystem.h"

namespace loom::gl {
namespace {

const Color kBlack = {0, 0, 0, 1};

class UIPixels : public GlFixture {
protected:
    void SetUp() override {
        GlFixture::SetUp();
        canvas_ = scene_->CreateGameObject("Canvas")->AddComponent<Canvas>();
    }
    void TearDown() override {
        GlFixture::TearDown();
        Input::Reset();
    }
    UIRect* Piece(Vector2 anchor, Vector2 pivot, Vector2 pos, Vector2 size, Color color) {
        GameObject* go = scene_->CreateGameObject("Piece", canvas_->transform());
        UIRect* r = go->AddComponent<UIRect>();
        r->anchorMin = r->anchorMax = anchor;
        r->pivot = pivot;
        r->anchoredPosition = pos;
        r->sizeDelta = size;
        go->AddComponent<UIImage>()->color = color;
        return r;
    }
    // A red bar across the top (100 units high), a blue 100-unit square 20 units in from the bottom-left
    // corner, and a green wall behind them in the 3D scene.
    void BarSquareAndWall() {
        GameObject* bar = scene_->CreateGameObject("Bar", canvas_->transform());
        UIRect* b = bar->AddComponent<UIRect>();
        b->anchorMin = {0, 1};
        b->anchorMax = {1, 1};
        b->pivot = {0.5f, 1};
        b->sizeDelta = {0, 100};
        bar->AddComponent<UIImage>()->color = kRed;
        Piece({0, 0}, {0, 0}, {20, 20}, {100, 100}, kBlue);
        AddBox("Wall", {0, 0, 3}, NewMaterial("Unlit", kGreen), {20, 20, 1});
    }
    // A frame on a width × height screen: the UI's layout, then the scene with the interface over it.
    void DrawUI(int width, int height) {
        w_ = width, h_ = height;
        Screen::SetSize(width, height);
        ui_.Render();
        RenderTarget target(width, height);
        target.Bind();
        renderer_->RenderCameras(*scene_, width, height);
        target.ReadPixels(pixels_);
    }
    // (x, y) from the bottom-left corner, as the interface counts.
    Rgba At(float x, float y) const {
        const int px = std::clamp(static_cast<int>(x), 0, w_ - 1), py = std::clamp(h_ - 1 - static_cast<int>(y), 0, h_ - 1);
        const std::size_t i = (static_cast<std::size_t>(py) * static_cast<std::size_t>(w_) + static_cast<std::size_t>(px)) * 4;
        return {pixels_[i], pixels_[i + 1], pixels_[i + 2], pixels_[i + 3]};
    }
    Canvas* canvas_ = nullptr;
    UISystem ui_;
    int w_ = 0, h_ = 0;
};

// The canvas keeps the 540 × 960 reference whole on any screen: on the reference shape at half size, on
// a taller 9:21 phone and on a wider 3:4 tablet, a bar anchored to the top stays on the top edge across
// the width and a square anchored to the bottom-left corner stays in that corner, both at half scale.
TEST_F(UIPixels, TheCanvasScalesToScreensOfTwoShapes) {
    BarSquareAndWall();
    struct Case { int w, h; } cases[] = {{270, 630}, {360, 480}};
    for (const Case& c : cases) {
        SCOPED_TRACE(::testing::Message() << c.w << "x" << c.h);
        DrawUI(c.w, c.h);
        EXPECT_TRUE(Near(At(2, c.h - 2), kRed));
        EXPECT_TRUE(Near(At(c.w - 3, c.h - 48), kRed)) << "across the whole width";
        EXPECT_TRUE(Near(At(c.w / 2.0f, c.h - 53), kGreen)) << "50 pixels high: the 3D scene below it";
        EXPECT_TRUE(Near(At(12, 12), kBlue)) << "20 units in, at half scale";
        EXPECT_TRUE(Near(At(58, 58), kBlue));
        EXPECT_TRUE(Near(At(62, 30), kGreen)) << "100 units wide, at half scale";
        EXPECT_TRUE(Near(At(8, 8), kGreen));
    }
}

// With the scene drawn at a fraction of the window's size and stretched (the window's render scale), the
// interface is still laid out and drawn for the whole window: the top bar across the top edge, the
// square in its corner, and the 3D scene stretched to fill what is left.
TEST_F(UIPixels, TheInterfaceKeepsTheWindowsSizeWhenTheSceneIsDrawnSmaller) {
    BarSquareAndWall();
    w_ = 270, h_ = 480;
    Screen::SetSize(w_, h_);
    ui_.Render();
    RenderTarget window(w_, h_);
    RenderSystem render(*scene_, *renderer_);
    render.SetTarget(&window);
    render.SetQuality({0, 0.5f});
    render.Render();
    window.ReadPixels(pixels_);
    EXPECT_TRUE(Near(At(2, h_ - 2), kRed));
    EXPECT_TRUE(Near(At(w_ - 3, h_ - 48), kRed)) << "across the whole width";
    EXPECT_TRUE(Near(At(w_ / 2.0f, h_ - 60), kGreen)) << "the scene below it";
    EXPECT_TRUE(Near(At(12, 12), kBlue)) << "in the window's corner, at the window's scale";
    EXPECT_TRUE(Near(At(58, 58), kBlue));
    EXPECT_TRUE(Near(At(w_ - 10, 10), kGreen)) << "the scene stretched to the far corner";
}

// A tall "I" in white: the lit pixels fill the box of its glyph quad as the layout wrote it.
TEST_F(UIPixels, AGlyphIsDrawnWhereItsLayoutSays) {
    GameObject* go = scene_->CreateGameObject("Label", canvas_->transform());
    UIRect* r = go->AddComponent<UIRect>();
    r->anchorMin = r->anchorMax = {0.5f, 0.5f};
    r->anchoredPosition = {-100, 120};
    r->sizeDelta = {300, 300};
    UIText* text = go->AddComponent<UIText>();
    text->SetText("I");
    text->fontSize = 260;
    text->alignment = UITextAnchor::MiddleLeft;
    DrawUI(270, 480);
    ASSERT_EQ(canvas_->drawList().quadCount(), 1u);
    const auto& v = canvas_->drawList().vertices();
    const float x0 = v[0].x, y0 = v[0].y, x1 = v[2].x, y1 = v[2].y;
    const float cx = (x0 + x1) / 2, cy = (y0 + y1) / 2;
    EXPECT_GT(At(cx, cy).r, 230) << "the middle of the letter's bar";
    EXPECT_GT(At(cx, y0 + 0.2f * (y1 - y0)).r, 230);
    EXPECT_GT(At(cx, y0 + 0.8f * (y1 - y0)).r, 230);
    EXPECT_TRUE(Near(At(x0 - 4, cy), kBlack)) << "left of the glyph's box";
    EXPECT_TRUE(Near(At(x1 + 4, cy), kBlack)) << "right of it";
    EXPECT_TRUE(Near(At(cx, y1 + 4), kBlack)) << "above it";
    EXPECT_LT(x0, 270 / 2.0f - 50 + 10) << "left-aligned in a rectangle starting at the reference's x 120";
}

// The button goes down under a finger put where the button is drawn, and looks pressed in that frame.
TEST_F(UIPixels, AButtonPressedByATouchAtItsDrawnPositionLooksPressed) {
    UIRect* r = Piece({1, 0}, {1, 0}, {-40, 40}, {160, 100}, kGreen);
    UIButton* button = r->gameObject()->AddComponent<UIButton>();
    button->pressedColor = {0.5f, 0.5f, 0.5f, 1};
    int clicks = 0;
    struct Count { int* n; void On() { ++*n; } } count{&clicks};
    loom::Subscriptions heard;
    heard += button->onClick.Add(&count, &Count::On);
    DrawUI(270, 480);
    const Vector2 centre = r->screenRect().center();
    EXPECT_TRUE(Near(At(centre.x, centre.y), kGreen));
    InputFrameBuilder builder;
    InputFrame frame;
    auto feed = [&] {
        builder.TakeFrame(frame);
        Input::BeginFrame(frame);
        ui_.AfterInput();
    };
    builder.TouchBegan(3, centre);
    feed();
    EXPECT_EQ(Input::touchCount(), 0) << "the game does not see it";
    DrawUI(270, 480);
    EXPECT_TRUE(Near(At(centre.x, centre.y), {0, 0.5f, 0, 1}));
    const Rect pressed = r->screenRect();
    EXPECT_LT(pressed.width, 80.0f) << "drawn a little smaller while held";
    builder.TouchEnded(3, centre);
    feed();
    EXPECT_EQ(clicks, 1);
    DrawUI(270, 480);
    EXPECT_TRUE(Near(At(centre.x, centre.y), kGreen));
}

}  // namespace
}  // namespace loom::gl
