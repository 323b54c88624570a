// A font file that is not what it claims is refused before the glyph baker reads it, in one line naming
// the table and the offset. The fixture is a tiny TrueType font of three glyphs (a box, a triangle for
// 'A', a composite of it for 'B'); each row damages one field the baker would trust.
#include <gtest/gtest.h>

#include <cstdint>
#include <fstream>
#include <iterator>
#include <string>
#include <vector>

#include <fmt/format.h>

#include "platform/ui/Font.h"

namespace loom {
namespace {

using Bytes = std::vector<std::uint8_t>;

// Loads a valid font, patches copies of it in memory and compares the error text from
// Font::FromBytes. Table looks a tag up through Entry, and U32 reads the offset stored there; the
// tests derive their patch positions from these, then write through Put16 or Put32. Since
// positions come from the fixture itself, the expected messages are built from the same numbers.
// The untouched font has to load first, or a refusal would prove nothing about the damage.
Bytes TinyFont() {
    std::ifstream in(std::string(LOOM_SOURCE_DIR) + "/tests/fixtures/hostile/Tiny.ttf", std::ios::binary);
    return Bytes(std::istreambuf_iterator<char>(in), std::istreambuf_iterator<char>());
}

// TrueType numbers are big-endian, so the first byte is the highest. Nothing checks the range: at
// + 3 must lie inside the buffer.
std::uint32_t U32(const Bytes& b, std::size_t at) {
    return std::uint32_t{b[at]} << 24 | std::uint32_t{b[at + 1]} << 16 | std::uint32_t{b[at + 2]} << 8 | b[at + 3];
}
void Put16(Bytes& b, std::size_t at, std::uint16_t v) {
    b[at] = static_cast<std::uint8_t>(v >> 8);
    b[at + 1] = static_cast<std::uint8_t>(v);
}
void Put32(Bytes& b, std::size_t at, std::uint32_t v) {
    Put16(b, at, static_cast<std::uint16_t>(v >> 16));
    Put16(b, at + 2, static_cast<std::uint16_t>(v));
}

// Where the directory entry of `tag` is, and where its table starts.
std::size_t Entry(const Bytes& b, const char* tag) {
    // The directory follows a 12-byte header, in 16-byte entries: tag, checksum, offset and
    // length, four bytes each. That is why Table reads at entry + 8 and the length is patched at
    // entry + 12.
    for (std::size_t at = 12; at + 16 <= b.size(); at += 16)
        if (std::string(reinterpret_cast<const char*>(&b[at]), 4) == tag) return at;
    throw std::runtime_error(std::string("no table ") + tag);
}
std::size_t Table(const Bytes& b, const char* tag) { return U32(b, Entry(b, tag) + 8); }

TEST(FontFile, TheFixtureIsAFontTheBakerReads) {
    std::string error;
    const auto font = Font::FromBytes(TinyFont(), error);
    ASSERT_NE(font, nullptr) << error;
    EXPECT_TRUE(font->Has('A'));
    EXPECT_TRUE(font->Has('B'));
    EXPECT_GT(font->Find('A').advance, 0.0f);
}

TEST(FontFile, ADamagedTableIsRefusedWithItsNameAndOffset) {
    const Bytes tiny = TinyFont();
    const std::size_t glyf = Table(tiny, "glyf"), loca = Table(tiny, "loca"), cmap = Table(tiny, "cmap");
    const std::size_t hhea = Table(tiny, "hhea"), head = Table(tiny, "head");
    // Long locations take four bytes each, so glyph 2's is at 2 * 4 = 8. It counts from the start
    // of glyf, hence the sum.
    const std::size_t composite = glyf + U32(tiny, loca + 8);  // glyph 2's data (long locations)
    // Skips the 4-byte cmap header and its single 8-byte encoding record.
    const std::size_t subtable = cmap + 12;                      // the one format 4 character map
    struct Case {
        const char* name;
        // A plain function pointer takes only lambdas without captures, so the position travels in
        // `at` instead.
        void (*damage)(Bytes&, std::size_t);
        std::size_t at;
        std::string line;
    };
    // Positions within a composite: a 10-byte glyph header and 2 bytes of flags put the first
    // part's glyph index at 12. In the character map, two segments put the first idDelta at 24; a
    // delta of 900 - 0x41 = 835 sends 'A' (0x41 = 65) to 65 + 835 = glyph 900.
    const Case cases[] = {
        {"a table past the end", [](Bytes& b, std::size_t at) { Put32(b, at, 0x7fffffff); }, Entry(tiny, "glyf") + 12,
         fmt::format("offset {}: table \"glyf\" at {} of 2147483647 bytes runs past the file's end ({} bytes)",
                     Entry(tiny, "glyf"), glyf, tiny.size())},
        {"glyph locations going back", [](Bytes& b, std::size_t at) { Put32(b, at, 0); }, loca + 8,
         fmt::format("loca table, offset {}: glyph 2 starts before glyph 1", loca + 8)},
        {"a composite made of itself", [](Bytes& b, std::size_t at) { Put16(b, at, 2); }, composite + 12,
         fmt::format("glyf table, offset {}: glyph 2: composite glyphs nested more than 8 deep (or a loop)", composite)},
        {"a part that is no glyph", [](Bytes& b, std::size_t at) { Put16(b, at, 900); }, composite + 12,
         fmt::format("glyf table, offset {}: glyph 2: part 900 is not a glyph", composite + 12)},
        {"search fields that disagree", [](Bytes& b, std::size_t at) { Put16(b, at, 64); }, subtable + 8,
         fmt::format("cmap table, offset {}: format 4 subtable: search fields disagree with the segment count", subtable + 8)},
        {"a character mapped past the glyphs", [](Bytes& b, std::size_t at) { Put16(b, at, 900 - 0x41); }, subtable + 24,
         "cmap table: character U+0041 maps to glyph 900, beyond the font's 3 glyphs"},
        {"no horizontal metrics", [](Bytes& b, std::size_t at) { Put16(b, at, 0); }, hhea + 34,
         fmt::format("hhea table, offset {}: 0 horizontal metrics for 3 glyphs", hhea + 34)},
        {"an unknown location format", [](Bytes& b, std::size_t at) { Put16(b, at, 2); }, head + 50,
         fmt::format("head table, offset {}: index-to-location format 2, expected 0 or 1", head + 50)},
        {"a collection's header", [](Bytes& b, std::size_t at) { Put32(b, at, 0x74746366); }, 0,
         "offset 0: not a TrueType font (version 0x74746366)"},
    };
    for (const Case& c : cases) {
        // Each case starts from a fresh copy, so one row's damage can't set off another row's
        // message.
        Bytes bytes = tiny;
        c.damage(bytes, c.at);
        std::string error;
        EXPECT_EQ(Font::FromBytes(bytes, error), nullptr) << c.name;
        EXPECT_EQ(error, c.line) << c.name;
    }
    // Truncated files: empty, one byte short of the 12-byte header, and cut in half. Only a
    // non-empty message is required here, not its wording.
    for (const std::size_t size : {std::size_t{0}, std::size_t{11}, tiny.size() / 2}) {
        std::string error;
        EXPECT_EQ(Font::FromBytes(Bytes(tiny.begin(), tiny.begin() + static_cast<long>(size)), error), nullptr) << size;
        EXPECT_FALSE(error.empty()) << size;
    }
}

}  // namespace
}  // namespace loom
