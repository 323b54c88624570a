// Baking the atlas with stb_truetype, and the font asset kind.
#include "platform/ui/Font.h"

#define STB_TRUETYPE_IMPLEMENTATION
#define STBTT_STATIC
#include <stb_truetype.h>

#include "platform/data/AssetDatabase.h"
#include "platform/data/AssetPointerCodec.h"
#include "platform/data/DataError.h"
#include "platform/ui/internal/TrueTypeCheck.h"

#include <fmt/format.h>

namespace loom {

namespace {

constexpr int kAtlasWidth = 2048, kAtlasHeight = 1024;
constexpr const char* kDefaultFont = "fonts/DejaVuSans-Bold.ttf";

// The baked ranges; Slot() maps a code point to its place in them.
struct Range {
    std::uint32_t first;
    int count;
};
// The order here fixes the slot numbers: Slot(), the packed characters, glyphs_ and present_ all
// count through the ranges in this sequence. They must not overlap, or a character would be baked
// twice and only its first place found.
constexpr Range kRanges[] = {
    {32, 95},       // printable ASCII
    {160, 96},      // Latin-1: Ç Ö Ü ç ö ü ×
    {0x011E, 2},    // Ğ ğ
    {0x0130, 2},    // İ ı
    {0x015E, 2},    // Ş ş
    {0x2026, 1},    // …
};

std::unique_ptr<Font> LoadFontAsset(AssetDatabase& db, const std::string& path) {
    // A missing file gives null, while a file that exists but cannot be baked throws with its name
    // and the reason.
    if (!db.Exists(path)) return nullptr;
    const std::string bytes = db.ReadText(path);
    std::string error;
    auto font = Font::FromBytes({reinterpret_cast<const std::uint8_t*>(bytes.data()), bytes.size()}, error);
    if (!font) throw DataError(db.DisplayName(path), "", error);
    return font;
}

// The character map may name any glyph number; the baker reads metrics for the ones it names.
std::string GlyphsOutsideFont(const stbtt_fontinfo& info) {
    for (const Range& r : kRanges)
        for (std::uint32_t cp = r.first; cp < r.first + static_cast<std::uint32_t>(r.count); ++cp)
            if (const int g = stbtt_FindGlyphIndex(&info, static_cast<int>(cp)); g < 0 || g >= info.numGlyphs)
                return fmt::format("cmap table: character U+{:04X} maps to glyph {}, beyond the font's {} glyphs", cp, g,
                                   info.numGlyphs);
    return {};
}

// The initializer runs during static initialization, which registers the loader without a call
// from elsewhere.
[[maybe_unused]] const bool kRegistered = [] {
    AssetDatabase::RegisterKind<Font>("fonts/", &LoadFontAsset);
    return true;
}();

}  // namespace

int Font::Slot(std::uint32_t cp) {
    int base = 0;
    for (const Range& r : kRanges) {
        // Each range starts after all the earlier ones: Ğ (U+011E) is the first of the third
        // range, so its slot is 95 + 96 = 191.
        if (cp >= r.first && cp < r.first + static_cast<std::uint32_t>(r.count)) return base + static_cast<int>(cp - r.first);
        base += r.count;
    }
    return -1;
}

std::unique_ptr<Font> Font::FromBytes(std::span<const std::uint8_t> ttf, std::string& error) {
    // stb_truetype reads what the file's tables say without bounds; they are checked against the bytes first.
    if (error = TrueTypeCheck::Check(ttf); !error.empty()) return nullptr;
    stbtt_fontinfo info;
    const int start = stbtt_GetFontOffsetForIndex(ttf.data(), 0);
    // Only a font that begins at byte 0 is accepted; a collection, whose first font lies further
    // in, is refused.
    if (start != 0 || !stbtt_InitFont(&info, ttf.data(), start)) {
        error = "not a TrueType font";
        return nullptr;
    }
    if (error = GlyphsOutsideFont(info); !error.empty()) return nullptr;
    int total = 0;
    for (const Range& r : kRanges) total += r.count;
    // Sized in full before the ranges take pointers into it; growing it later would leave those
    // pointers dangling.
    std::vector<stbtt_packedchar> packed(static_cast<std::size_t>(total));
    std::vector<stbtt_pack_range> ranges;
    int offset = 0;
    for (const Range& r : kRanges) {
        stbtt_pack_range pr{};
        pr.font_size = kBakedSize;
        pr.first_unicode_codepoint_in_range = static_cast<int>(r.first);
        pr.num_chars = r.count;
        pr.chardata_for_range = packed.data() + offset;
        ranges.push_back(pr);
        offset += r.count;
    }
    // One coverage byte per pixel, with row 0 at the top as stb_truetype writes it.
    std::vector<std::uint8_t> alpha(static_cast<std::size_t>(kAtlasWidth) * kAtlasHeight);
    stbtt_pack_context pc;
    // A stride of 0 means tightly packed rows, and 2 is the padding in pixels that keeps
    // neighbouring glyphs from bleeding into each other when the atlas is filtered.
    if (!stbtt_PackBegin(&pc, alpha.data(), kAtlasWidth, kAtlasHeight, 0, 2, nullptr)) {
        error = "cannot start packing the glyph atlas";
        return nullptr;
    }
    stbtt_PackSetOversampling(&pc, 1, 1);
    const int ok = stbtt_PackFontRanges(&pc, ttf.data(), 0, ranges.data(), static_cast<int>(ranges.size()));
    // Ends the packing before the result is looked at, so the packer's working memory is freed on
    // failure too.
    stbtt_PackEnd(&pc);
    if (!ok) {
        error = "the glyph atlas is too small for the font";
        return nullptr;
    }

    // The constructor is private, so std::make_unique could not call it.
    std::unique_ptr<Font> font(new Font());
    // The same scale the packer uses for a positive font_size, so these metrics and the glyph
    // boxes share one unit.
    const float scale = stbtt_ScaleForPixelHeight(&info, kBakedSize);
    int ascent = 0, descent = 0, gap = 0;
    stbtt_GetFontVMetrics(&info, &ascent, &descent, &gap);
    font->ascent_ = ascent * scale;
    font->descent_ = descent * scale;
    font->lineGap_ = gap * scale;

    // White pixels with the coverage as alpha, flipped so row 0 is the bottom (Texture's convention).
    std::vector<Color32> pixels(alpha.size());
    for (int y = 0; y < kAtlasHeight; ++y)
        for (int x = 0; x < kAtlasWidth; ++x)
            pixels[static_cast<std::size_t>((kAtlasHeight - 1 - y) * kAtlasWidth + x)] =
                Color32(255, 255, 255, alpha[static_cast<std::size_t>(y * kAtlasWidth + x)]);
    font->atlas_.Resize(kAtlasWidth, kAtlasHeight);
    font->atlas_.SetPixels(std::move(pixels));
    font->atlas_.wrapMode = TextureWrapMode::Clamp;
    font->atlas_.setName("font atlas");

    font->glyphs_.resize(packed.size());
    font->present_.assign(packed.size(), false);
    for (std::size_t i = 0; i < packed.size(); ++i) {
        float px = 0, py = 0;
        stbtt_aligned_quad q;
        // The pen starts at zero for every glyph, which makes the box relative to the pen, and the
        // last argument turns off rounding to whole pixels.
        stbtt_GetPackedQuad(packed.data(), kAtlasWidth, kAtlasHeight, static_cast<int>(i), &px, &py, &q, 0);
        Glyph& g = font->glyphs_[i];
        // stb_truetype counts y downwards, so the box is negated and its top and bottom swapped: y
        // from -40 to 2 becomes bottom -2, top 40. The v coordinates are mirrored the same way,
        // matching the flipped pixel rows.
        g = {q.x0, -q.y1, q.x1, -q.y0, q.s0, 1.0f - q.t1, q.s1, 1.0f - q.t0, packed[i].xadvance};
        // A space has no box but does advance the pen, so either one is enough to count as
        // present.
        font->present_[i] = packed[i].x1 > packed[i].x0 || packed[i].xadvance > 0;
    }
    return font;
}

// Cached, and looked up again only when the main asset database was replaced (its fonts went with it).
Font* Font::Default() {
    static Font* font = nullptr;
    static std::uint64_t generation = 0;
    if (!font || generation != AssetDatabase::mainGeneration()) {
        font = AssetDatabase::Main().Load<Font>(kDefaultFont);
        generation = AssetDatabase::mainGeneration();
    }
    return font;
}

bool Font::Has(std::uint32_t cp) const {
    const int s = Slot(cp);
    return s >= 0 && present_[static_cast<std::size_t>(s)];
}

const Glyph& Font::Find(std::uint32_t cp) const {
    const int s = Slot(cp);
    if (s >= 0 && present_[static_cast<std::size_t>(s)]) return glyphs_[static_cast<std::size_t>(s)];
    // '?' lies in the first range, at slot 63 - 32 = 31, so this index is always valid even though
    // Slot() can return -1 for other characters.
    return glyphs_[static_cast<std::size_t>(Slot('?'))];
}

}  // namespace loom
