// UIText: a line or a few lines of UTF-8 text (Turkish letters included) drawn from a font atlas, at a
// size in reference units, aligned in its rectangle, with an optional outline or drop shadow so it reads
// over the moving 3D scene. bestFit shrinks text that would not fit its rectangle; wrap breaks lines at
// spaces. Setting the same or a shorter text reuses the string's storage: a label that changes every
// frame allocates nothing.
#pragma once

#include <cstdint>
#include <string>
#include <string_view>

#include "platform/math/Vector2.h"
#include "platform/ui/UIGraphic.h"

namespace loom {

class Font;

enum class UITextAnchor { UpperLeft, UpperCenter, UpperRight, MiddleLeft, MiddleCenter, MiddleRight,
                          LowerLeft, LowerCenter, LowerRight };

class UIText : public UIGraphic {
public:
    std::string text;
    Font* font = nullptr;        // null: Font::Default()
    float fontSize = 32;         // reference units, the font's line height before spacing
    UITextAnchor alignment = UITextAnchor::MiddleCenter;
    float lineSpacing = 1;
    bool wrap = false;
    bool bestFit = false;
    Color outlineColor{0, 0, 0, 0.6f};
    float outlineWidth = 0;      // reference units; 0 draws no outline
    Color shadowColor{0, 0, 0, 0.35f};
    Vector2 shadowOffset;        // reference units, y up; zero draws no shadow

    void SetText(std::string_view s) { text.assign(s.data(), s.size()); }
    // Writes a whole number without going through a temporary string.
    void SetNumber(long long n);

    void Draw(UIDrawList& out, const Rect& rect, float unit, Color tint) const override;

    // Width of one line of `s` in pixels at `pixelSize` (no wrapping).
    static float MeasureWidth(const Font& font, std::string_view s, float pixelSize);
    // The next code point of UTF-8 `s` at `i` (advanced past it); U+FFFD for a malformed sequence.
    static std::uint32_t NextCodepoint(std::string_view s, std::size_t& i);

    const Font& resolvedFont() const;
};

}  // namespace loom
