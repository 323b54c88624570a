// A colour with one byte per channel: palette entries and "#RRGGBBAA" strings in data files.
// Converts implicitly to Color (each channel / 255) and from Color (clamped to [0, 1], * 255, rounded
// half to even).
#pragma once

#include <cstdint>
#include <string>
#include <string_view>

#include <fmt/format.h>

#include "platform/math/Color.h"

namespace loom {

struct Color32 {
    std::uint8_t r = 0, g = 0, b = 0, a = 0;

    constexpr Color32() = default;
    constexpr Color32(std::uint8_t r_, std::uint8_t g_, std::uint8_t b_, std::uint8_t a_) : r(r_), g(g_), b(b_), a(a_) {}
    Color32(Color c);
    constexpr operator Color() const { return {r / 255.0f, g / 255.0f, b / 255.0f, a / 255.0f}; }

    friend constexpr bool operator==(Color32 x, Color32 y) {
        return x.r == y.r && x.g == y.g && x.b == y.b && x.a == y.a;
    }
    friend constexpr bool operator!=(Color32 x, Color32 y) { return !(x == y); }

    // Parses "#RRGGBB" (alpha FF) or "#RRGGBBAA", hex digits in either case. Returns false and leaves
    // `out` untouched for anything else.
    static bool FromHex(std::string_view text, Color32& out);
    // "#RRGGBBAA", upper case.
    std::string ToHex() const;

    static Color32 Lerp(Color32 x, Color32 y, float t);
};

}  // namespace loom

template <>
struct fmt::formatter<loom::Color32> {
    constexpr auto parse(fmt::format_parse_context& ctx) { return ctx.begin(); }
    template <typename Ctx>
    auto format(const loom::Color32& c, Ctx& ctx) const {
        return fmt::format_to(ctx.out(), "({}, {}, {}, {})", c.r, c.g, c.b, c.a);
    }
};
