// Pages, then the three header packets, then the stated length. Offsets in the messages are bytes from
// the file's start: of the page, or of the page where the packet at fault begins.
#include "platform/audio/internal/OggCheck.h"

#include <algorithm>
#include <array>
#include <cmath>
#include <vector>

#include <fmt/format.h>

namespace loom {

namespace {

// Codebook tables stb_vorbis builds (entries × dimensions floats, and its sorted copies) must fit in
// the decoder's largest working memory (VorbisStream's arena).
constexpr std::uint64_t kMaxCodebookBytes = 16ULL * 1024 * 1024;

// The bytes are assembled by shifts, so the value is the same on every host byte order and `p`
// needs no alignment; four bytes must be readable at `p`.
std::uint32_t Le32(const std::uint8_t* p) { return p[0] | p[1] << 8 | p[2] << 16 | std::uint32_t{p[3]} << 24; }

// Ogg's own CRC: polynomial 0x04c11db7, not reflected, starting at 0, over the page with its CRC zeroed.
std::uint32_t PageCrc(std::span<const std::uint8_t> page) {
    // Entry i is the remainder after shifting byte i through eight steps, so PageCrc advances a
    // byte at a time. For i = 1, seven shifts bring 0x01000000 to 0x80000000, and the eighth
    // leaves 0x04c11db7. Built on the first call, then kept.
    static const std::array<std::uint32_t, 256> table = [] {
        std::array<std::uint32_t, 256> t{};
        for (std::uint32_t i = 0; i < 256; ++i) {
            std::uint32_t r = i << 24;
            for (int k = 0; k < 8; ++k) r = (r & 0x80000000u) ? (r << 1) ^ 0x04c11db7u : r << 1;
            t[i] = r;
        }
        return t;
    }();
    std::uint32_t crc = 0;
    for (std::size_t i = 0; i < page.size(); ++i) {
        // Bytes 22 to 25 hold the stored checksum; reading them as zero here spares a copy of the
        // page.
        const std::uint8_t byte = (i >= 22 && i < 26) ? 0 : page[i];
        crc = (crc << 8) ^ table[((crc >> 24) ^ byte) & 0xff];
    }
    return crc;
}

// A packet joined from its segments, possibly across pages. Only the first three carry bytes;
// later ones pass through empty and are just counted.
struct Packet {
    std::vector<std::uint8_t> bytes;
    std::size_t offset = 0;  // of the page it begins on
};

// Reads Vorbis's bit-packed fields, least significant bit first; reading past the end is noted.
class Bits {
public:
    Bits(const std::vector<std::uint8_t>& bytes, std::size_t fromByte) : b_(bytes), at_(fromByte * 8) {}
    // Read can move `at_` beyond the end, where a plain unsigned subtraction would wrap to a huge
    // count, hence the zero.
    std::uint64_t Left() const { return b_.size() * 8 > at_ ? b_.size() * 8 - at_ : 0; }
    // Bits beyond the end read as 0, yet the position still advances, which is how Past() later
    // knows. `n` may be 0 to 32; 0 yields 0 and consumes nothing.
    std::uint32_t Read(int n) {
        std::uint32_t v = 0;
        for (int i = 0; i < n; ++i, ++at_)
            if (at_ < b_.size() * 8 && (b_[at_ / 8] >> (at_ % 8) & 1)) v |= 1u << i;
        return v;
    }
    // Refuses without moving when fewer than `n` bits are left, so a huge count costs no loop.
    bool Skip(std::uint64_t n) {
        if (n > Left()) return false;
        at_ += n;
        return true;
    }
    bool Past() const { return at_ > b_.size() * 8; }

private:
    // Held by reference: the packet's bytes must outlive the reader.
    const std::vector<std::uint8_t>& b_;
    std::uint64_t at_;
};

// The number of bits needed to write v: 0 gives 0, 1 gives 1, 6 gives 3.
int ILog(std::uint32_t v) {
    int n = 0;
    while (v) ++n, v >>= 1;
    return n;
}

// The largest r with r^dimensions <= entries.
std::uint64_t Lookup1Values(std::uint32_t entries, std::uint32_t dimensions) {
    // Stops at the first product above `entries`, so `p` stays small enough for 64 bits at the
    // next multiplication. `dimensions` must be at least 1, or every r would fit and the search
    // below would not end; Setup rejects 0 beforehand.
    auto fits = [&](std::uint64_t r) {
        std::uint64_t p = 1;
        for (std::uint32_t d = 0; d < dimensions; ++d)
            if ((p *= r) > entries) return false;
        return true;
    };
    // The floating-point root is only a first guess, corrected by exact integers. For 125 entries
    // of 3 dimensions it may fall just under 5 and floor to 4; 5 * 5 * 5 still fits, so r rises to
    // 5, and 216 stops it there.
    std::uint64_t r = static_cast<std::uint64_t>(std::floor(std::pow(double(entries), 1.0 / dimensions)));
    while (r > 0 && !fits(r)) --r;
    while (fits(r + 1)) ++r;
    return r;
}

// Good for one Run over bytes it does not own. The steps depend on their order: Pages gathers the
// header packets and counts the audio ones, Identification sets the rate and block size, and
// Length needs all of these.
class Checker {
public:
    explicit Checker(std::span<const std::uint8_t> bytes) : b_(bytes) {}

    std::string Run() {
        if (std::string e = Pages(); !e.empty()) return e;
        // An empty file also ends here, since Pages finds nothing to object to in it.
        if (packets_.size() < 3) return "fewer than the three Vorbis header packets";
        if (std::string e = Identification(packets_[0]); !e.empty()) return e;
        if (std::string e = Comments(packets_[1]); !e.empty()) return e;
        if (std::string e = Setup(packets_[2]); !e.empty()) return e;
        return Length();
    }

private:
    std::string Pages() {
        std::size_t at = 0;
        bool open = false;  // a packet continues onto the next page
        Packet current;
        while (at < b_.size()) {
            // 27 bytes is the fixed part of a page header, before the segment table. The size test
            // comes first so that no later read of the header leaves the file.
            if (b_.size() - at < 27 || !std::equal(b_.begin() + at, b_.begin() + at + 4, "OggS"))
                return fmt::format("offset {}: not an Ogg page", at);
            if (b_[at + 4] != 0) return fmt::format("offset {}: Ogg version {}, expected 0", at, b_[at + 4]);
            const std::size_t segments = b_[at + 26];
            if (b_.size() - at < 27 + segments) return fmt::format("offset {}: the page's segment table runs past the file", at);
            std::size_t body = 0;
            for (std::size_t s = 0; s < segments; ++s) body += b_[at + 27 + s];
            const std::size_t size = 27 + segments + body;
            if (b_.size() - at < size)
                return fmt::format("offset {}: the page's {} bytes run past the file's end ({} bytes)", at, size, b_.size());
            const std::span<const std::uint8_t> page = b_.subspan(at, size);
            if (PageCrc(page) != Le32(&page[22])) return fmt::format("offset {}: the page's checksum does not match", at);
            const std::uint32_t serial = Le32(&page[14]);
            if (at == 0) serial_ = serial;
            else if (serial != serial_) return fmt::format("offset {}: a second stream (only one is read)", at);
            // A granule position of all ones means that no packet ends on this page, so it states
            // no length and the previous one stands.
            const std::uint64_t granule = Le32(&page[6]) | std::uint64_t{Le32(&page[10])} << 32;
            if (granule != ~0ULL) lastGranule_ = {granule, at};
            std::size_t data = at + 27 + segments;
            for (std::size_t s = 0; s < segments; ++s) {
                const std::size_t lace = page[27 + s];
                if (!open) current = Packet{{}, at};
                if (packets_.size() < 3)
                    current.bytes.insert(current.bytes.end(), b_.begin() + data, b_.begin() + data + lace);
                data += lace;
                // A segment of 255 bytes says the packet goes on; a shorter one ends it. 600 bytes
                // are laced 255, 255, 90, and 510 bytes need a closing 0. `open` outlives the page
                // loop, so a packet may continue on the next page and keep its first page's
                // offset.
                open = lace == 255;
                if (!open) Finish(current);
            }
            at += size;
        }
        // A last packet whose final segment is 255 has no closing segment, but still counts.
        if (open) Finish(current);
        return {};
    }

    void Finish(Packet& p) {
        if (packets_.size() < 3) packets_.push_back(std::move(p));
        else ++audioPackets_;
    }

    static bool IsHeader(const Packet& p, std::uint8_t type) {
        return p.bytes.size() >= 7 && p.bytes[0] == type && std::equal(p.bytes.begin() + 1, p.bytes.begin() + 7, "vorbis");
    }

    std::string Identification(const Packet& p) {
        if (!IsHeader(p, 1) || p.bytes.size() < 30)
            return fmt::format("offset {}: not a Vorbis identification header", p.offset);
        const std::uint8_t* h = p.bytes.data();
        if (Le32(h + 7) != 0) return fmt::format("offset {}: Vorbis version {}, expected 0", p.offset, Le32(h + 7));
        channels_ = h[11];
        rate_ = Le32(h + 12);
        if (channels_ < 1 || channels_ > 2 || rate_ < 1 || rate_ > 48000)
            return fmt::format("offset {}: {} channels at {} Hz (mono or stereo, up to 48000 Hz)", p.offset, channels_, rate_);
        // One byte holds both exponents: 0xB8 gives small 8 and large 11, blocks of 256 and 2048
        // samples.
        const int small = h[28] & 15, large = h[28] >> 4;
        if (small < 6 || large > 13 || small > large || !(h[29] & 1))
            return fmt::format("offset {}: block sizes 2^{} and 2^{} (from 2^6 to 2^13, the first not larger)", p.offset,
                               small, large);
        largeBlock_ = 1u << large;
        return {};
    }

    std::string Comments(const Packet& p) {
        if (!IsHeader(p, 3)) return fmt::format("offset {}: not a Vorbis comment header", p.offset);
        const std::size_t size = p.bytes.size();
        std::size_t at = 7;
        // Steps over one length-prefixed string. `n` is compared with what remains before `at`
        // moves, so `at` never passes `size` and `size - at` cannot wrap.
        auto length = [&](std::string_view what, std::string& error) -> bool {
            if (size - at < 4) {
                error = fmt::format("offset {}: the comment header ends inside its {}", p.offset, what);
                return false;
            }
            const std::uint64_t n = Le32(&p.bytes[at]);
            at += 4;
            if (n > size - at) {
                error = fmt::format("offset {}: a {} of {} bytes in a comment header of {} bytes", p.offset, what, n, size);
                return false;
            }
            at += static_cast<std::size_t>(n);
            return true;
        };
        std::string error;
        if (!length("vendor string", error)) return error;
        if (size - at < 4) return fmt::format("offset {}: the comment header ends before its comment count", p.offset);
        const std::uint64_t count = Le32(&p.bytes[at]);
        at += 4;
        // Each comment takes at least its 4-byte length, so 40 remaining bytes can hold at most
        // 10.
        if (count > (size - at) / 4)
            return fmt::format("offset {}: {} comments in a comment header of {} bytes", p.offset, count, size);
        for (std::uint64_t i = 0; i < count; ++i)
            if (!length("comment", error)) return error;
        return {};
    }

    // The codebooks, whose sizes decide the decoder's memory; the rest of the setup the decoder checks.
    std::string Setup(const Packet& p) {
        if (!IsHeader(p, 5)) return fmt::format("offset {}: not a Vorbis setup header", p.offset);
        Bits bits(p.bytes, 7);
        const std::uint32_t books = bits.Read(8) + 1;
        for (std::uint32_t i = 0; i < books; ++i) {
            auto bad = [&](std::string_view what) { return fmt::format("offset {}: codebook {}: {}", p.offset, i, what); };
            if (bits.Read(24) != 0x564342) return bad("no sync pattern");
            const std::uint32_t dimensions = bits.Read(16), entries = bits.Read(24);
            // Computed in 64 bits, where 24-bit entries times 16-bit dimensions times 4 cannot
            // overflow. 8192 entries of 512 dimensions make exactly 16 MiB and still pass.
            if (std::uint64_t{entries} * std::max<std::uint32_t>(dimensions, 1) * 4 > kMaxCodebookBytes)
                return bad(fmt::format("{} entries of {} dimensions, more than a decoder holds", entries, dimensions));
            if (bits.Read(1)) {  // ordered lengths
                bits.Read(5);
                // Each round reads how many entries share the next code length, in just enough
                // bits for those left: with 6 entries, 3 bits; if that says 4, then 2 bits for the
                // other 2. Rounds of zero make no progress, so the limit of 32 ends them.
                for (std::uint32_t done = 0, length = 0; done < entries; ++length) {
                    if (length >= 32 || bits.Past()) return bad("its ordered code lengths do not add up");
                    done += bits.Read(ILog(entries - done));
                    if (done > entries) return bad("its ordered code lengths do not add up");
                }
            } else {
                const bool sparse = bits.Read(1) != 0;
                // Every entry takes at least one bit if sparse, exactly five if not, so a false
                // count fails before the loop runs.
                if (bits.Left() < std::uint64_t{entries} * (sparse ? 1 : 5)) return bad("its code lengths run past the header");
                for (std::uint32_t e = 0; e < entries; ++e)
                    if (!sparse || bits.Read(1)) bits.Read(5);
            }
            const std::uint32_t lookup = bits.Read(4);
            if (lookup > 2) return bad(fmt::format("lookup type {}, expected 0, 1 or 2", lookup));
            if (lookup == 0) continue;
            if (dimensions == 0) return bad("a lookup table with no dimensions");
            bits.Read(32);
            bits.Read(32);
            const std::uint32_t valueBits = bits.Read(4) + 1;
            bits.Read(1);
            // Type 1 stores one set of values shared by all dimensions, type 2 a value for each
            // entry and dimension: 81 entries of 4 dimensions need 3 values or 324.
            const std::uint64_t values =
                lookup == 1 ? Lookup1Values(entries, dimensions) : std::uint64_t{entries} * dimensions;
            if (values == 0 || !bits.Skip(values * valueBits))
                return bad(fmt::format("{} lookup values do not fit in the header", values));
        }
        // Catches fields read as zeros beyond the end that looked plausible.
        if (bits.Past()) return fmt::format("offset {}: the setup header ends inside its codebooks", p.offset);
        return {};
    }

    // Each audio packet decodes to at most half a large block; and no clip is longer than the longest.
    std::string Length() {
        // 1000 audio packets with blocks of 2048 hold at most 1,024,000 frames; at 44100 Hz the
        // time limit is 26,460,000, so the packets decide.
        maxFrames_ = std::min<std::uint64_t>(audioPackets_ * (largeBlock_ / 2), std::uint64_t{rate_} * OggCheck::kMaxSeconds);
        if (lastGranule_.first > maxFrames_)
            return fmt::format("offset {}: the stream claims {} samples; its {} audio packets hold at most {} (and a clip at most {} s)",
                               lastGranule_.second, lastGranule_.first, audioPackets_, maxFrames_, OggCheck::kMaxSeconds);
        return {};
    }

    std::span<const std::uint8_t> b_;
    std::uint32_t serial_ = 0;
    std::vector<Packet> packets_;
    std::uint64_t audioPackets_ = 0;
    std::pair<std::uint64_t, std::size_t> lastGranule_{0, 0};
    std::uint32_t channels_ = 0, rate_ = 0, largeBlock_ = 0;
    std::uint64_t maxFrames_ = 0;

public:
    std::uint64_t maxFrames() const { return maxFrames_; }
};

}  // namespace

std::string OggCheck::Check(std::span<const std::uint8_t> ogg, std::uint64_t& maxFrames) {
    Checker checker(ogg);
    std::string error = checker.Run();
    // Length sets its maximum before it can fail, so an error has to clear it here.
    maxFrames = error.empty() ? checker.maxFrames() : 0;
    return error;
}

}  // namespace loom
