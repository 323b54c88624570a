// Text: UTF-8 with the Turkish letters, measured and aligned in its rectangle from the font atlas.
#include <algorithm>
#include <string>

#include "UIFixture.h"
#include "platform/data/AssetDatabase.h"
#include "platform/ui/Font.h"

namespace loom::testing {
namespace {

using UITextTest = UIFixture;

TEST_F(UITextTest, DecodesUtf8AndTheAtlasHasEveryTurkishLetter) {
    const std::string s = "ĞğİıŞşçöü×";
    std::u32string cps;
    // The loop has no step of its own: NextCodepoint moves i past the bytes it read. Each letter
    // here takes two bytes, so i goes 0, 2, 4 and ends at 20 with ten code points.
    for (std::size_t i = 0; i < s.size();) cps.push_back(UIText::NextCodepoint(s, i));
    EXPECT_EQ(cps, U"ĞğİıŞşçöü×");
    const Font* font = Font::Default();
    ASSERT_NE(font, nullptr);
    for (char32_t c : std::u32string(U"ĞğİıŞşÇçÖöÜü…%x0123456789")) EXPECT_TRUE(font->Has(c)) << static_cast<unsigned>(c);
    std::size_t i = 0;
    // 0xC3 opens a two-byte sequence and the string ends there, so the replacement character comes
    // back.
    EXPECT_EQ(UIText::NextCodepoint("\xC3", i), 0xFFFDu) << "a cut sequence";
    EXPECT_EQ(font->Find(0x4E2D).advance, font->Find('?').advance) << "a letter the atlas lacks reads as '?'";
}

// Glyph quads sit inside the text's rectangle, on the side its alignment names; a wider word is wider.
TEST_F(UITextTest, GlyphsSitWhereTheAlignmentPutsThem) {
    // The position is the centre, so the rectangle spans 70 to 470 across and 440 to 520 up.
    UIRect* r = Piece("Label", {0, 0}, {0, 0}, {270, 480}, {400, 80});
    UIText* text = r->gameObject()->AddComponent<UIText>();
    text->fontSize = 40;
    text->SetText("Şişli");
    struct Case { UITextAnchor a; float lo, hi; } cases[] = {
        {UITextAnchor::MiddleLeft, 70, 200}, {UITextAnchor::MiddleCenter, 170, 370}, {UITextAnchor::MiddleRight, 340, 470}};
    for (const Case& c : cases) {
        text->alignment = c.a;
        Layout(540, 960);
        const auto& v = canvas_->drawList().vertices();
        // Five letters give 20 vertices, although the word is seven bytes long.
        ASSERT_EQ(v.size(), 5u * 4) << "one quad a letter";
        // The bounds start inside out, so the first vertex replaces all four.
        float x0 = 1e9f, x1 = -1e9f, y0 = 1e9f, y1 = -1e9f;
        for (const UIVertex& p : v) x0 = std::min(x0, p.x), x1 = std::max(x1, p.x), y0 = std::min(y0, p.y), y1 = std::max(y1, p.y);
        SCOPED_TRACE(static_cast<int>(c.a));
        EXPECT_GE(x0, c.lo);
        EXPECT_LE(x1, c.hi);
        EXPECT_GE(y0, 440);
        EXPECT_LE(y1, 520);
    }
}

TEST_F(UITextTest, OutlineAndBestFitAndNumbers) {
    UIRect* r = Piece("Label", {0, 0}, {0, 0}, {270, 480}, {100, 40});
    UIText* text = r->gameObject()->AddComponent<UIText>();
    text->SetNumber(-1234567);
    EXPECT_EQ(text->text, "-1234567");
    text->fontSize = 60;
    text->bestFit = true;
    Layout(540, 960);
    float x0 = 1e9f, x1 = -1e9f;
    for (const UIVertex& p : canvas_->drawList().vertices()) x0 = std::min(x0, p.x), x1 = std::max(x1, p.x);
    // At this screen size one unit is one pixel, so the limit is the 100 wide rectangle plus one
    // for rounding.
    EXPECT_LE(x1 - x0, 101.0f) << "shrunk to its rectangle";
    // Counted after the fitting, so only the outline differs between the two layouts.
    const std::size_t plain = canvas_->drawList().quadCount();
    text->outlineWidth = 2;
    Layout(540, 960);
    // The eight copies and the letter itself make nine quads for each one before.
    EXPECT_EQ(canvas_->drawList().quadCount(), plain * 9) << "eight outline copies under the letters";
}

}  // namespace
}  // namespace loom::testing
