// Color32: byte conversion and hex strings.
#include "platform/math/Color32.h"

#include "platform/math/Mathf.h"

namespace loom {

namespace {

// Converts float channels to bytes and parses, prints and blends four-byte colours. Each channel
// is clamped before scaling, so 2.0 gives 255 instead of wrapping, and 0.5 gives 127.5, which
// rounds to 128.
std::uint8_t ToByte(float channel) {
    return static_cast<std::uint8_t>(Mathf::RoundToInt(Mathf::Clamp01(channel) * 255.0f));
}

int HexDigit(char c) {
    if (c >= '0' && c <= '9') return c - '0';
    if (c >= 'a' && c <= 'f') return c - 'a' + 10;
    if (c >= 'A' && c <= 'F') return c - 'A' + 10;
    return -1;
}

}  // namespace

Color32::Color32(Color c) : r(ToByte(c.r)), g(ToByte(c.g)), b(ToByte(c.b)), a(ToByte(c.a)) {}

bool Color32::FromHex(std::string_view text, Color32& out) {
    if ((text.size() != 7 && text.size() != 9) || text[0] != '#') return false;
    // Alpha starts at 255 and keeps that value when the text has no fourth pair.
    std::uint8_t bytes[4] = {0, 0, 0, 255};
    // i steps over digit pairs after the '#': in "#FF8000", i = 2 reads "80" into bytes[1] as 128.
    for (std::size_t i = 0; i + 1 < text.size(); i += 2) {
        const int hi = HexDigit(text[i + 1]);
        const int lo = HexDigit(text[i + 2]);
        if (hi < 0 || lo < 0) return false;
        bytes[i / 2] = static_cast<std::uint8_t>(hi * 16 + lo);
    }
    out = Color32(bytes[0], bytes[1], bytes[2], bytes[3]);
    return true;
}

std::string Color32::ToHex() const { return fmt::format("#{:02X}{:02X}{:02X}{:02X}", r, g, b, a); }

Color32 Color32::Lerp(Color32 x, Color32 y, float t) {
    t = Mathf::Clamp01(t);
    auto mix = [t](std::uint8_t p, std::uint8_t q) {
        // The cast drops the fraction: 0 to 255 at t = 0.5 gives 127.
        return static_cast<std::uint8_t>(static_cast<float>(p) + (static_cast<float>(q) - static_cast<float>(p)) * t);
    };
    return {mix(x.r, y.r), mix(x.g, y.g), mix(x.b, y.b), mix(x.a, y.a)};
}

}  // namespace loom
