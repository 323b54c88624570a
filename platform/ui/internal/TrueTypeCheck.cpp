// The table-by-table walk: the directory, then head, maxp, hhea, hmtx, loca, every glyph in glyf
// (composites followed to their parts), and the Unicode subtables of cmap, each against the bytes there.
#include "platform/ui/internal/TrueTypeCheck.h"

#include <algorithm>
#include <array>
#include <cmath>
#include <optional>
#include <vector>

#include <fmt/format.h>

namespace loom {

namespace {

// Far above what any glyph of a real font needs; it bounds the work and memory of baking one glyph.
constexpr std::uint32_t kMaxGlyphPoints = 8192;
// How deep a composite glyph may nest its parts (the baker follows them recursively).
constexpr int kMaxCompositeDepth = 8;

// A table's place in bytes from the start of the file. found tells a missing table from one that
// is present but empty, and lets the first of two equal names win.
struct Table {
    std::uint32_t offset = 0, length = 0;
    bool found = false;
};

// A glyph as far as baking it goes: its points once flattened, and the largest coordinate it reaches.
struct GlyphCost {
    // An upper estimate: a simple glyph adds two per contour to its own points, and a composite
    // sums its parts.
    std::uint32_t points = 0;
    double extent = 0;
};

// Walks one font and returns the first problem as a message, or an empty string when there is
// none. The byte readers do no bounds checks of their own, so every read has to follow a length
// check that covers it.
class Checker {
public:
    explicit Checker(std::span<const std::uint8_t> bytes) : b_(bytes) {}

    // The order matters: Header supplies the glyph count and location format that Metrics and
    // Locations use, and Locations supplies the glyph starts that Glyphs indexes. Each step may
    // assume that the ones before it passed.
    std::string Run() {
        std::string e = Directory();
        if (e.empty()) e = Header();
        if (e.empty()) e = Metrics();
        if (e.empty()) e = Locations();
        if (e.empty()) e = Glyphs();
        if (e.empty()) e = CharacterMap();
        return e;
    }

private:
    // Comparing n with what is left after at, rather than adding the two, cannot wrap around for
    // large values. The first test keeps the subtraction from going below zero.
    bool Has(std::uint64_t at, std::uint64_t n) const { return at <= b_.size() && n <= b_.size() - at; }
    // Font numbers are big-endian: the bytes 1 and 2 read as 258. The caller must already know
    // that both bytes exist.
    std::uint16_t U16(std::uint64_t at) const { return static_cast<std::uint16_t>(b_[at] << 8 | b_[at + 1]); }
    std::int16_t S16(std::uint64_t at) const { return static_cast<std::int16_t>(U16(at)); }
    std::uint32_t U32(std::uint64_t at) const { return std::uint32_t{U16(at)} << 16 | U16(at + 2); }

    static std::string Bad(std::string_view table, std::uint64_t offset, std::string_view what) {
        return fmt::format("{} table, offset {}: {}", table, offset, what);
    }

    std::string Directory() {
        if (!Has(0, 12)) return "shorter than a font's header (12 bytes)";
        const std::uint32_t version = U32(0);
        if (version != 0x00010000 && version != 0x74727565)  // TrueType outlines ("true" on old Macs)
            return fmt::format("offset 0: not a TrueType font (version {:#010x})", version);
        const std::uint16_t count = U16(4);
        // Each directory record takes 16 bytes after the 12-byte header, so ten tables need 172
        // bytes.
        if (!Has(12, std::uint64_t{count} * 16))
            return fmt::format("offset 4: {} tables do not fit in the file's {} bytes", count, b_.size());
        const std::array<std::pair<const char*, Table*>, 7> wanted{{{"cmap", &cmap_}, {"head", &head_},
            {"hhea", &hhea_}, {"hmtx", &hmtx_}, {"loca", &loca_}, {"glyf", &glyf_}, {"maxp", &maxp_}}};
        for (std::uint32_t i = 0; i < count; ++i) {
            const std::uint64_t at = 12 + std::uint64_t{i} * 16;
            std::string tag(reinterpret_cast<const char*>(&b_[at]), 4);
            for (char& c : tag)  // shown in the message, which stays one printable line
                if (c < ' ' || c == 127) c = '?';
            // A record holds the tag, a checksum that is not looked at, then offset and length at
            // bytes 8 and 12. The range is checked even for tables that are not wanted, so one bad
            // record refuses the whole font.
            Table t{U32(at + 8), U32(at + 12), true};
            if (!Has(t.offset, t.length))
                return fmt::format("offset {}: table \"{}\" at {} of {} bytes runs past the file's end ({} bytes)", at,
                                   tag, t.offset, t.length, b_.size());
            for (auto& [name, slot] : wanted)  // the first of a name counts, as for the reader
                if (tag == name && !slot->found) *slot = t;
        }
        for (auto& [name, slot] : wanted)
            if (!slot->found) return fmt::format("no \"{}\" table (a TrueType font with outlines needs it)", name);
        return {};
    }

    // Directory has placed every wanted table inside the file, so from here on comparing a field's
    // position with its table's length is enough.
    std::string Header() {
        if (head_.length < 54) return Bad("head", head_.offset, "shorter than 54 bytes");
        locFormat_ = S16(head_.offset + 50);
        if (locFormat_ != 0 && locFormat_ != 1)
            return Bad("head", head_.offset + 50, fmt::format("index-to-location format {}, expected 0 or 1", locFormat_));
        if (maxp_.length < 6) return Bad("maxp", maxp_.offset, "shorter than 6 bytes");
        glyphs_ = U16(maxp_.offset + 4);
        if (glyphs_ == 0) return Bad("maxp", maxp_.offset + 4, "no glyphs");
        return {};
    }

    std::string Metrics() {
        if (hhea_.length < 36) return Bad("hhea", hhea_.offset, "shorter than 36 bytes");
        // The descent is signed and usually negative: 800 and -200 are 1000 apart. Both values
        // widen to int, so the subtraction cannot overflow.
        if (S16(hhea_.offset + 4) - S16(hhea_.offset + 6) <= 0)
            return Bad("hhea", hhea_.offset + 4, "the ascent is not above the descent");
        const std::uint32_t metrics = U16(hhea_.offset + 34);
        if (metrics == 0 || metrics > glyphs_)
            return Bad("hhea", hhea_.offset + 34, fmt::format("{} horizontal metrics for {} glyphs", metrics, glyphs_));
        // The first glyphs have a 4-byte advance and bearing, the rest only a 2-byte bearing: 3
        // metrics for 10 glyphs need 12 + 14 = 26 bytes. The test above keeps glyphs_ - metrics
        // from wrapping.
        const std::uint64_t need = 4ULL * metrics + 2ULL * (glyphs_ - metrics);
        if (hmtx_.length < need)
            return Bad("hmtx", hmtx_.offset, fmt::format("{} bytes, {} needed for {} glyphs", hmtx_.length, need, glyphs_));
        return {};
    }

    // There is one entry more than there are glyphs, because a glyph ends where the next one
    // starts and the last needs an end too.
    std::string Locations() {
        const std::uint64_t entry = locFormat_ == 0 ? 2 : 4;
        if (loca_.length < (std::uint64_t{glyphs_} + 1) * entry)
            return Bad("loca", loca_.offset, fmt::format("{} bytes, too short for {} glyphs", loca_.length, glyphs_));
        starts_.resize(std::size_t{glyphs_} + 1);
        for (std::uint32_t i = 0; i <= glyphs_; ++i) {
            const std::uint64_t at = loca_.offset + i * entry;
            // The short format stores half the offset, so an entry of 100 means byte 200 of glyf.
            starts_[i] = locFormat_ == 0 ? std::uint32_t{U16(at)} * 2 : U32(at);
            if (i > 0 && starts_[i] < starts_[i - 1])
                return Bad("loca", at, fmt::format("glyph {} starts before glyph {}", i, i - 1));
        }
        // The starts never decrease, so checking the last one is enough to keep every glyph inside
        // glyf.
        if (starts_[glyphs_] > glyf_.length)
            return Bad("loca", loca_.offset + glyphs_ * entry,
                       fmt::format("glyphs end at {}, past the glyf table's {} bytes", starts_[glyphs_], glyf_.length));
        return {};
    }

    std::string Glyphs() {
        costs_.assign(glyphs_, std::nullopt);
        for (std::uint32_t g = 0; g < glyphs_; ++g)
            if (std::string e = Glyph(g, 0); !e.empty()) return e;
        return {};
    }

    // Walks glyph g once (its cost is kept for the composites that use it).
    std::string Glyph(std::uint32_t g, int depth) {
        // A glyph already reached as a part of an earlier one is not walked again.
        if (costs_[g]) return {};
        const std::uint64_t at = glyf_.offset + std::uint64_t{starts_[g]};
        const std::uint64_t end = glyf_.offset + std::uint64_t{starts_[g + 1]};
        GlyphCost cost;
        // Equal start and end mean a glyph without an outline, such as a space. It is valid and
        // keeps a cost of zero.
        if (end > at) {
            if (end - at < 10) return Bad("glyf", at, fmt::format("glyph {}: shorter than its 10-byte header", g));
            // The baker sizes the glyph's bitmap from this box.
            if (S16(at + 2) > S16(at + 6) || S16(at + 4) > S16(at + 8))
                return Bad("glyf", at + 2, fmt::format("glyph {}: its box is inside out", g));
            // A negative contour count marks a composite glyph.
            const int contours = S16(at);
            std::string e = contours >= 0 ? Simple(g, at, end, contours, cost) : Composite(g, at, end, depth, cost);
            if (!e.empty()) return e;
        }
        if (cost.points > kMaxGlyphPoints)
            return Bad("glyf", at, fmt::format("glyph {}: {} points, more than {}", g, cost.points, kMaxGlyphPoints));
        // Stored only once the walk has succeeded. A glyph that leads back to itself therefore
        // finds no cost yet and keeps descending until Composite's depth limit stops it.
        costs_[g] = cost;
        return {};
    }

    // After the header come the contour ends, the instructions, the point flags, then all x and
    // all y steps. The flags decide how long the coordinates are, so p has to pass through the
    // parts in this order.
    std::string Simple(std::uint32_t g, std::uint64_t at, std::uint64_t end, int contours, GlyphCost& cost) {
        if (contours == 0) return {};
        std::uint64_t p = at + 10;
        // The extra 2 bytes are the instruction length that is read after the contour ends.
        if (p + 2ULL * contours + 2 > end)
            return Bad("glyf", at, fmt::format("glyph {}: {} contour ends run past the glyph", g, contours));
        // Starting at -1 allows a first contour that ends at point 0. Strictly increasing ends
        // give every contour at least one point.
        int last = -1;
        for (int c = 0; c < contours; ++c, p += 2) {
            const int e = U16(p);
            if (e <= last) return Bad("glyf", p, fmt::format("glyph {}: contour ends do not increase", g));
            last = e;
        }
        const std::uint32_t points = static_cast<std::uint32_t>(last) + 1;
        // This may carry p past the glyph. There is at least one point, so the flag loop runs and
        // its first test catches that.
        p += 2 + U16(p);  // the instructions
        std::vector<std::uint8_t> flags;
        flags.reserve(points);
        while (flags.size() < points) {
            if (p >= end) return Bad("glyf", at, fmt::format("glyph {}: its point flags run past the glyph", g));
            const std::uint8_t f = b_[p++];
            std::size_t repeat = 1;
            // Bit 8 says that the next byte counts further copies: a 3 there makes the flag stand
            // for four points.
            if (f & 8) {
                if (p >= end) return Bad("glyf", at, fmt::format("glyph {}: its point flags run past the glyph", g));
                repeat += b_[p++];
            }
            // A repeat count that overshoots is cut, so there is exactly one flag per point.
            flags.insert(flags.end(), std::min<std::size_t>(repeat, points - flags.size()), f);
        }
        // The reader looks one point ahead of a contour that starts off the curve: a last contour of one
        // such point would have it read past the glyph's points.
        if (contours >= 2 || last == 0) {
            // The last contour starts one after the end of the contour before it. With ends 3 and
            // 4 it starts at point 4 of 5, so it is a single point.
            const std::uint32_t lastStart =
                contours >= 2 ? static_cast<std::uint32_t>(U16(at + 10 + 2ULL * (contours - 2))) + 1 : 0;
            if (lastStart == points - 1 && !(flags[lastStart] & 1))
                return Bad("glyf", at, fmt::format("glyph {}: its last contour is a single point off the curve", g));
        }
        for (const int axis : {0, 1}) {  // x with flag bits 2 and 16, then y with 4 and 32
            const std::uint8_t shortBit = axis == 0 ? 2 : 4, sameBit = axis == 0 ? 16 : 32;
            // Up to 65536 steps of as much as 32768 each can exceed a 32-bit int, hence the wider
            // sum.
            long long v = 0;
            for (const std::uint8_t f : flags) {
                // A short step is one byte, and the other bit then gives its sign: a byte of 5
                // means +5 with the bit set and -5 without. When the step is not short, that bit
                // means an unchanged coordinate with no bytes stored; with neither bit, a signed
                // 16-bit step follows.
                const std::uint64_t size = (f & shortBit) ? 1 : (f & sameBit) ? 0 : 2;
                if (p + size > end) return Bad("glyf", at, fmt::format("glyph {}: its coordinates run past the glyph", g));
                if (size == 1) v += (f & sameBit) ? b_[p] : -static_cast<int>(b_[p]);
                if (size == 2) v += S16(p);
                p += size;
                // No 16-bit coordinate has a magnitude above 32768, so extent stops there however
                // far the sum runs.
                cost.extent = std::max(cost.extent, std::min(32768.0, static_cast<double>(std::llabs(v))));
            }
        }
        cost.points = points + 2 * static_cast<std::uint32_t>(contours);
        return {};
    }

    std::string Composite(std::uint32_t g, std::uint64_t at, std::uint64_t end, int depth, GlyphCost& cost) {
        if (depth >= kMaxCompositeDepth)
            return Bad("glyf", at, fmt::format("glyph {}: composite glyphs nested more than {} deep (or a loop)", g,
                                               kMaxCompositeDepth));
        std::uint64_t p = at + 10;
        // Bit 32 announces another part. Each round moves p on by at least 6 bytes, so the loop
        // ends at the glyph's end at the latest.
        for (bool more = true; more;) {
            if (p + 4 > end) return Bad("glyf", p, fmt::format("glyph {}: a part runs past the glyph", g));
            const std::uint16_t flags = U16(p), part = U16(p + 2);
            // With bit 2 set the arguments are x and y offsets. Without it they are point numbers,
            // which the arithmetic below does not handle.
            if (!(flags & 2)) return Bad("glyf", p, fmt::format("glyph {}: a part placed by matching points", g));
            if (part >= glyphs_) return Bad("glyf", p + 2, fmt::format("glyph {}: part {} is not a glyph", g, part));
            const std::uint64_t argSize = (flags & 1) ? 4 : 2;
            // Bits 8, 64 and 128 select one scale, two scales or a full 2 by 2 matrix. With bits 1
            // and 8 set, a part takes 4 + 4 + 2 = 10 bytes.
            const std::uint64_t scaleSize = (flags & 8) ? 2 : (flags & 64) ? 4 : (flags & 128) ? 8 : 0;
            if (p + 4 + argSize + scaleSize > end)
                return Bad("glyf", p, fmt::format("glyph {}: a part runs past the glyph", g));
            const double dx = (flags & 1) ? S16(p + 4) : static_cast<std::int8_t>(b_[p + 4]);
            const double dy = (flags & 1) ? S16(p + 6) : static_cast<std::int8_t>(b_[p + 5]);
            std::array<double, 4> m{1, 0, 0, 1};
            const std::uint64_t s = p + 4 + argSize;
            // Scales are fixed point with 16384 as 1, so a stored 8192 is 0.5.
            if (flags & 8) m = {S16(s) / 16384.0, 0, 0, S16(s) / 16384.0};
            else if (flags & 64) m = {S16(s) / 16384.0, 0, 0, S16(s + 2) / 16384.0};
            else if (flags & 128) m = {S16(s) / 16384.0, S16(s + 2) / 16384.0, S16(s + 4) / 16384.0, S16(s + 6) / 16384.0};
            // The part has to be walked before its cost is read below. costs_ is not resized
            // during the walk, so the reference stays valid.
            if (std::string e = Glyph(part, depth + 1); !e.empty()) return e;
            const GlyphCost& sub = *costs_[part];
            // The reader scales each part by its matrix's column lengths as well, into 16-bit coordinates.
            const double sx = std::hypot(m[0], m[1]), sy = std::hypot(m[2], m[3]);
            // A worst-case bound that ignores signs. With a scale of 0.5, a part extent of 1000
            // and dx of 100, x is 0.5 * (500 + 100) = 300.
            const double x = sx * ((std::abs(m[0]) + std::abs(m[2])) * sub.extent + std::abs(dx));
            const double y = sy * ((std::abs(m[1]) + std::abs(m[3])) * sub.extent + std::abs(dy));
            if (std::max(x, y) > 32767.0)
                return Bad("glyf", p, fmt::format("glyph {}: part {} is placed outside 16-bit coordinates", g, part));
            cost.extent = std::max({cost.extent, x, y});
            cost.points += sub.points;
            // Tested after every part, so the sum stops soon after crossing the limit and cannot
            // overflow however many parts follow.
            if (cost.points > kMaxGlyphPoints)
                return Bad("glyf", at, fmt::format("glyph {}: more than {} points with its parts", g, kMaxGlyphPoints));
            more = (flags & 32) != 0;
            p += 4 + argSize + scaleSize;
        }
        return {};
    }

    // The subtables the reader may pick: Unicode (platform 0) and Windows Unicode (platform 3, encoding 1
    // or 10); each must lie inside cmap and be of a format it reads.
    std::string CharacterMap() {
        if (cmap_.length < 4) return Bad("cmap", cmap_.offset, "shorter than 4 bytes");
        const std::uint32_t count = U16(cmap_.offset + 2);
        if (4ULL + 8ULL * count > cmap_.length)
            return Bad("cmap", cmap_.offset + 2, fmt::format("{} encodings do not fit in the table", count));
        bool any = false;
        for (std::uint32_t i = 0; i < count; ++i) {
            // An encoding record is 8 bytes: platform, encoding, and a 32-bit offset counted from
            // the start of cmap.
            const std::uint64_t rec = cmap_.offset + 4 + 8ULL * i;
            const std::uint16_t platform = U16(rec), encoding = U16(rec + 2);
            // Other encodings are passed over without a look at their subtables, so a font is not
            // refused for a fault in one of them.
            if (!(platform == 0 || (platform == 3 && (encoding == 1 || encoding == 10)))) continue;
            any = true;
            if (std::string e = Subtable(U32(rec + 4), rec + 4); !e.empty()) return e;
        }
        if (!any) return Bad("cmap", cmap_.offset, "no Unicode encoding");
        return {};
    }

    // room is the number of bytes from the subtable to the end of cmap, or 0 when the offset lies
    // beyond it, which avoids a wrapped subtraction. rec is the position of the offset field, used
    // for the message.
    std::string Subtable(std::uint32_t offset, std::uint64_t rec) {
        const std::uint64_t room = offset < cmap_.length ? cmap_.length - offset : 0;
        const std::uint64_t at = cmap_.offset + std::uint64_t{offset};
        if (room < 8) return Bad("cmap", rec, fmt::format("subtable at {} lies outside the table", offset));
        const std::uint16_t format = U16(at);
        std::uint64_t need = 0;
        switch (format) {
        case 0:  // the reader takes this one's own length as its bound
            need = std::max<std::uint64_t>(U16(at + 2), 6);
            break;
        case 6:
            if (room < 10) return Bad("cmap", at, "format 6 subtable shorter than its header");
            // A 10-byte header, then one 2-byte glyph id per code point: 50 entries need 110
            // bytes.
            need = 10 + 2ULL * U16(at + 8);
            break;
        case 12:
        case 13:
            if (room < 16) return Bad("cmap", at, fmt::format("format {} subtable shorter than its header", format));
            // Each group takes 12 bytes. The 64-bit product holds even the largest 32-bit count.
            need = 16 + 12ULL * U32(at + 12);
            break;
        case 4:
            return Segments(at, room);
        default:
            return Bad("cmap", at, fmt::format("subtable format {}, expected 0, 4, 6, 12 or 13", format));
        }
        if (need > room) return Bad("cmap", at, fmt::format("format {} subtable runs past the table", format));
        return {};
    }

    // Format 4: the reader's binary search trusts the search fields, and each segment with a glyph array
    // reads from it at the segment's code points.
    std::string Segments(std::uint64_t at, std::uint64_t room) {
        if (room < 16) return Bad("cmap", at, "format 4 subtable shorter than its header");
        // The field stores twice the number of segments, so an odd value is refused.
        const std::uint32_t segments = U16(at + 6) / 2u;
        if (segments == 0 || (U16(at + 6) & 1)) return Bad("cmap", at + 6, "format 4 subtable: bad segment count");
        // Finds the largest power of two not above the segment count, and its exponent. Five
        // segments give 4 and 2, so the three search fields must read 8, 2 and 2.
        std::uint32_t range = 1, selector = 0;
        while (range * 2 <= segments) range *= 2, ++selector;
        if (U16(at + 8) != 2 * range || U16(at + 10) != selector || U16(at + 12) != 2 * segments - 2 * range)
            return Bad("cmap", at + 8, "format 4 subtable: search fields disagree with the segment count");
        const std::uint64_t arrays = 16 + 8ULL * segments;
        if (arrays > room) return Bad("cmap", at, "format 4 subtable: its segments run past the table");
        // Four arrays of 2-byte entries follow the 14-byte header: ends, starts, deltas and range
        // offsets, with 2 unused bytes after the ends. The deltas are not read here.
        const std::uint64_t ends = at + 14, startsAt = at + 16 + 2ULL * segments, rangesAt = at + 16 + 6ULL * segments;
        for (std::uint32_t s = 0; s < segments; ++s) {
            const std::uint16_t first = U16(startsAt + 2ULL * s), last = U16(ends + 2ULL * s);
            const std::uint16_t idRange = U16(rangesAt + 2ULL * s);
            // A range offset of 0 means the segment has no glyph array, and a segment whose last
            // code is below its first covers no code points.
            if (idRange == 0 || last < first) continue;
            // The range offset counts from its own field. For segment 0 of 5, that field is at
            // byte 46; an offset of 10 and codes 65 to 90 give 46 + 10 + 50 + 2 = 108 bytes
            // needed.
            const std::uint64_t readEnd = (rangesAt - at) + 2ULL * s + idRange + 2ULL * (last - first) + 2;
            if (readEnd > room)
                return Bad("cmap", rangesAt + 2ULL * s, fmt::format("format 4 segment {}: its glyph ids lie past the table", s));
        }
        return {};
    }

    // Only a view of the caller's bytes, which must outlive the checker.
    std::span<const std::uint8_t> b_;
    Table cmap_, head_, hhea_, hmtx_, loca_, glyf_, maxp_;
    int locFormat_ = 0;
    std::uint32_t glyphs_ = 0;
    std::vector<std::uint32_t> starts_;
    // An empty entry means that the glyph has not been walked or that its walk is still under way.
    std::vector<std::optional<GlyphCost>> costs_;
};

}  // namespace

// The checker lives only for this call and the returned message is its own string, so nothing
// keeps pointing into ttf afterwards.
std::string TrueTypeCheck::Check(std::span<const std::uint8_t> ttf) { return Checker(ttf).Run(); }

}  // namespace loom
