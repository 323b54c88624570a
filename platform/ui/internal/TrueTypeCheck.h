// TrueTypeCheck: every table of a TrueType file that the glyph baker reads, checked against the file's
// real size before stb_truetype sees it. stb_truetype trusts the offsets and counts it finds (a table
// directory pointing past the end, a glyph that refers to itself, a cmap whose search fields disagree
// with its segment count), so a file that is not what it claims would have it read outside the bytes,
// or recurse without end. What passes here is a file it can read within its bounds.
#pragma once

#include <cstdint>
#include <span>
#include <string>

namespace loom {

class TrueTypeCheck {
public:
    // Empty when the font can be read safely; otherwise one line naming the table and the offset.
    static std::string Check(std::span<const std::uint8_t> ttf);
};

}  // namespace loom
