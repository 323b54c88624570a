// Text layout: lines found and measured in place, then glyph quads per layer (shadow, outline, fill).
#include "platform/ui/UIText.h"

#include <algorithm>
#include <charconv>

#include "platform/data/Reflect.h"
#include "platform/ui/Font.h"
#include "platform/ui/UIDrawList.h"

namespace loom {

namespace {

// One line of the text: bytes [begin, end), its width in pixels; the next line starts at `next`.
struct Line {
    // end stops before the newline or space the line broke at and next is just past it, so that
    // byte is neither drawn nor counted in the width.
    std::size_t begin, end, next;
    float width;
};

// The line starting at `begin`: up to a newline, or, with `maxWidth` > 0, up to the last space that
// keeps it within maxWidth (a single word wider than that stays whole).
Line NextLine(const Font& font, std::string_view s, std::size_t begin, float scale, float maxWidth) {
    float width = 0, widthAtSpace = 0;
    std::size_t i = begin, spaceAt = std::string_view::npos;
    while (i < s.size()) {
        const std::size_t at = i;
        const std::uint32_t cp = UIText::NextCodepoint(s, i);
        if (cp == '\n') return {begin, at, i, width};
        const float adv = font.Find(cp).advance * scale;
        // A space never forces a break itself. With 10-pixel glyphs and maxWidth 50, "abc def"
        // reaches 50 at d; e would make 60, so the line ends at the space with width 30 and the
        // next one starts at d.
        if (maxWidth > 0 && cp != ' ' && width + adv > maxWidth && spaceAt != std::string_view::npos)
            return {begin, spaceAt, spaceAt + 1, widthAtSpace};
        if (cp == ' ') {
            spaceAt = at;
            widthAtSpace = width;
        }
        width += adv;
    }
    return {begin, s.size(), s.size(), width};
}

}  // namespace

// Takes the count of continuation bytes from the lead byte, then shifts in six bits from each: C4
// B1 gives 4 << 6 | 0x31 = 0x131. i must be below s.size() on entry, and it moves by at least one
// byte, which is what ends the callers' loops.
std::uint32_t UIText::NextCodepoint(std::string_view s, std::size_t& i) {
    const auto b0 = static_cast<unsigned char>(s[i++]);
    if (b0 < 0x80) return b0;
    int extra = b0 >= 0xF0 ? 3 : b0 >= 0xE0 ? 2 : b0 >= 0xC0 ? 1 : -1;
    if (extra < 0) return 0xFFFD;
    std::uint32_t cp = b0 & (0x3F >> extra);
    for (; extra > 0; --extra) {
        // The byte that breaks the sequence is not consumed, so decoding resumes on it and a
        // letter after a cut-off sequence is kept.
        if (i >= s.size() || (static_cast<unsigned char>(s[i]) & 0xC0) != 0x80) return 0xFFFD;
        cp = (cp << 6) | (static_cast<unsigned char>(s[i++]) & 0x3F);
    }
    return cp;
}

const Font& UIText::resolvedFont() const { return font ? *font : *Font::Default(); }

void UIText::SetNumber(long long n) {
    // A 64-bit value needs at most 20 characters, a minus sign and 19 digits, so to_chars has
    // room.
    char buf[24];
    const auto r = std::to_chars(buf, buf + sizeof buf, n);
    text.assign(buf, static_cast<std::size_t>(r.ptr - buf));
}

float UIText::MeasureWidth(const Font& font, std::string_view s, float pixelSize) {
    const float scale = pixelSize / font.lineHeight();
    float w = 0;
    for (std::size_t i = 0; i < s.size();) w += font.Find(NextCodepoint(s, i)).advance * scale;
    return w;
}

// Measures first for the line count and the best-fit scale, then walks the lines again to emit
// quads. Both passes must break lines alike, or the block would be aligned for the wrong number of
// lines.
void UIText::Draw(UIDrawList& out, const Rect& rect, float unit, Color tint) const {
    if (text.empty()) return;
    const Font& f = resolvedFont();
    float scale = fontSize * unit / f.lineHeight();
    const float maxWidth = wrap ? rect.width : 0;
    // Shrink to fit: the widest line and the whole block within the rectangle.
    auto measure = [&](float sc, int& lines) {
        float widest = 0;
        lines = 0;
        for (std::size_t at = 0; at <= text.size();) {
            const Line l = NextLine(f, text, at, sc, maxWidth);
            widest = std::max(widest, l.width);
            ++lines;
            // A newline at the very end adds no empty line; the drawing loop stops on the same
            // test.
            if (l.next >= text.size()) break;
            at = l.next;
        }
        return widest;
    };
    int lines = 0;
    const float widest = measure(scale, lines);
    // Without wrapping, widths grow in proportion to the scale, so one measurement is enough;
    // wrapped lines could break elsewhere at a new scale.
    if (bestFit && !wrap) {
        const float blockHeight = lines * f.lineHeight() * scale * lineSpacing;
        float fit = 1;
        if (widest > rect.width && widest > 0) fit = rect.width / widest;
        // The tighter limit wins: 200 wide in 100 gives 0.5, 60 high in 40 gives 0.67, so fit is
        // 0.5.
        if (blockHeight > rect.height && blockHeight > 0) fit = std::min(fit, rect.height / blockHeight);
        scale *= fit;
    }
    const float lineStep = f.lineHeight() * scale * lineSpacing;
    const float block = lineStep * static_cast<float>(lines);
    const int a = static_cast<int>(alignment);
    // Relies on the enum's order, three columns to a row: MiddleRight is 5, so column 2 and row 1.
    const int col = a % 3, row = a / 3;  // 0 left/upper, 1 centre/middle, 2 right/lower
    const float top = row == 0 ? rect.yMax() : row == 1 ? rect.center().y + block * 0.5f : rect.y + block;

    const Texture* atlas = &f.atlas();
    const Color main{color.r * tint.r, color.g * tint.g, color.b * tint.b, color.a * tint.a};
    struct Layer {
        Vector2 offset;
        Color32 c;
    };
    // Sized for the fullest case: one shadow, eight outline copies and the fill, which is added
    // last.
    Layer layers[10];
    int layerCount = 0;
    if (shadowOffset.x != 0 || shadowOffset.y != 0)
        layers[layerCount++] = {shadowOffset * unit, ToUIColor32({shadowColor.r, shadowColor.g, shadowColor.b, shadowColor.a * main.a})};
    if (outlineWidth > 0) {
        // 0.7071 is about 1/√2, so the diagonal copies lie as far out as the straight ones.
        const float w = outlineWidth * unit, d = w * 0.7071f;
        const Color32 oc = ToUIColor32({outlineColor.r, outlineColor.g, outlineColor.b, outlineColor.a * main.a});
        const Vector2 dirs[8] = {{w, 0}, {-w, 0}, {0, w}, {0, -w}, {d, d}, {-d, d}, {d, -d}, {-d, -d}};
        for (const Vector2& o : dirs) layers[layerCount++] = {o, oc};
    }
    layers[layerCount++] = {{0, 0}, ToUIColor32(main)};

    // Half the extra spacing goes above the glyphs: with a scaled line height of 40 and
    // lineSpacing 1.5 the step is 60, which lowers the first baseline by 10.
    float baseline = top - f.ascent() * scale - (lineStep - f.lineHeight() * scale) * 0.5f;
    for (std::size_t at = 0; at <= text.size();) {
        const Line l = NextLine(f, text, at, scale, maxWidth);
        const float x0 = col == 0 ? rect.x : col == 1 ? rect.center().x - l.width * 0.5f : rect.xMax() - l.width;
        for (int li = 0; li < layerCount; ++li) {
            float pen = x0 + layers[li].offset.x;
            const float y = baseline + layers[li].offset.y;
            for (std::size_t i = l.begin; i < l.end;) {
                const Glyph& g = f.Find(NextCodepoint(text, i));
                // A glyph without width gets no quad but still moves the pen.
                if (g.x1 > g.x0)
                    out.Quad(atlas, Rect::MinMaxRect(pen + g.x0 * scale, y + g.y0 * scale, pen + g.x1 * scale, y + g.y1 * scale),
                             g.u0, g.v0, g.u1, g.v1, layers[li].c);
                pen += g.advance * scale;
            }
        }
        baseline -= lineStep;
        if (l.next >= text.size()) break;
        at = l.next;
    }
}

LOOM_ENUM(UITextAnchor, UpperLeft, UpperCenter, UpperRight, MiddleLeft, MiddleCenter, MiddleRight, LowerLeft,
          LowerCenter, LowerRight)

LOOM_COMPONENT(UIText) {
    r.Base<UIGraphic>();
    r.Field("text", &UIText::text);
    r.Field("font", &UIText::font);
    r.Field("fontSize", &UIText::fontSize);
    r.Field("alignment", &UIText::alignment);
    r.Field("lineSpacing", &UIText::lineSpacing);
    r.Field("wrap", &UIText::wrap);
    r.Field("bestFit", &UIText::bestFit);
    r.Field("outlineColor", &UIText::outlineColor);
    r.Field("outlineWidth", &UIText::outlineWidth);
    r.Field("shadowColor", &UIText::shadowColor);
    r.Field("shadowOffset", &UIText::shadowOffset);
}

}  // namespace loom
