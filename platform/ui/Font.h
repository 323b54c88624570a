// Font: a TrueType font baked once, when it is loaded, into a glyph atlas (stb_truetype's
// stbtt_PackFontRanges) for the characters the game writes: printable ASCII, Latin-1 (Ç Ö Ü ç ö ü ×)
// and the Turkish letters Ğ ğ İ ı Ş ş, plus the ellipsis. Text of any size is drawn from the one atlas,
// scaled; a character the atlas lacks is drawn as '?'.
//
// Glyph boxes are in atlas pixels relative to the pen on the baseline, y up; uvs follow Texture's
// convention (v = 0 at the bottom row).
//
// Fonts are assets under "fonts/" ({"asset": "fonts/DejaVuSans-Bold.ttf"}); Default() is the game's own.
#pragma once

#include <cstdint>
#include <memory>
#include <span>
#include <string>
#include <vector>

#include "platform/data/AssetPointerCodec.h"
#include "platform/render/Texture.h"

namespace loom {

struct Glyph {
    float x0 = 0, y0 = 0, x1 = 0, y1 = 0;  // box: left, bottom, right, top
    float u0 = 0, v0 = 0, u1 = 0, v1 = 0;  // the same corners in the atlas
    float advance = 0;
};

class Font {
public:
    static constexpr float kBakedSize = 64.0f;  // atlas pixels per em-height; text scales from it

    // Null with `error` set to one line when the bytes are no font or the atlas is too small.
    static std::unique_ptr<Font> FromBytes(std::span<const std::uint8_t> ttf, std::string& error);
    // The shipped DejaVu Sans Bold from the main asset database, loaded on first use.
    static Font* Default();

    // The glyph for a code point; '?' for one the atlas lacks.
    const Glyph& Find(std::uint32_t codepoint) const;
    bool Has(std::uint32_t codepoint) const;

    float ascent() const { return ascent_; }    // above the baseline, atlas pixels
    float descent() const { return descent_; }  // below it, negative
    float lineHeight() const { return ascent_ - descent_ + lineGap_; }
    Texture& atlas() { return atlas_; }
    const Texture& atlas() const { return atlas_; }

private:
    Font() = default;
    static int Slot(std::uint32_t codepoint);

    Texture atlas_;
    std::vector<Glyph> glyphs_;
    std::vector<bool> present_;
    float ascent_ = 0, descent_ = 0, lineGap_ = 0;
};

// {"asset": "fonts/X.ttf"} or null (the default font).
template <typename T> struct FieldCodec;
template <> struct FieldCodec<Font*> : AssetPointerCodec<Font> {};

}  // namespace loom
