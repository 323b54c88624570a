// CharacterTextures: draws the character's textures. The hair textures go to
// assets/textures/hair/Hair<N>.png, one per look the levels cycle through (two levels each for the first fourteen, then a random one). Each is a
// square of strands running down the texture from the roots at the top (the crown, v = 1) to the
// ends at the bottom (u goes round the head), with a soft sheen
// band, a darker underlayer and, for some, an ombre or streaks. Deterministic: running it again draws
// the same pixels. The sparkle (assets/textures/fx/Sparkle.png) is a soft four-pointed star in white on
// transparent, tinted by its particles; the yarn fluff (assets/textures/fx/Fluff.png) a soft tufted dot.
// Usage: character_textures [assets folder] (default: assets).
#define STB_IMAGE_WRITE_IMPLEMENTATION
#include <stb_image_write.h>

#include <algorithm>
#include <cmath>
#include <cstdint>
#include <cstdio>
#include <filesystem>
#include <string>
#include <vector>

namespace {

constexpr int kSize = 128;

struct Rgb {
    float r, g, b;
};

Rgb Mix(Rgb a, Rgb b, float t) { return {a.r + (b.r - a.r) * t, a.g + (b.g - a.g) * t, a.b + (b.b - a.b) * t}; }
Rgb Hex(unsigned v) { return {((v >> 16) & 255) / 255.0f, ((v >> 8) & 255) / 255.0f, (v & 255) / 255.0f}; }

// A hash of an integer into [0, 1): the same strand always gets the same shade.
float Hash(int n) {
    unsigned x = static_cast<unsigned>(n) * 747796405u + 2891336453u;
    x = ((x >> ((x >> 28) + 4)) ^ x) * 277803737u;
    return static_cast<float>((x >> 22) ^ x) / 4294967296.0f;
}

struct Look {
    const char* name;
    Rgb root, tip;      // colour at the roots (v = 0) and the ends (v = 1); equal for a plain colour
    Rgb sheen;          // the light band
    Rgb streak;         // colour of the odd streak strands
    float streakShare;  // share of strands that are streaks
};

const Look kLooks[] = {
    {"chestnut", Hex(0x5A3420), Hex(0x7A4A2A), Hex(0xC98A5A), Hex(0x8E5A34), 0.0f},
    {"golden blonde", Hex(0xC08A3A), Hex(0xF0C878), Hex(0xFFF0C0), Hex(0xFFE4A0), 0.08f},
    {"jet black", Hex(0x141420), Hex(0x22243A), Hex(0x6A78B0), Hex(0x30345A), 0.0f},
    {"copper red", Hex(0x8A2E14), Hex(0xC8562A), Hex(0xFFA070), Hex(0xE07040), 0.05f},
    {"candy pink", Hex(0xD0508A), Hex(0xFF9CC8), Hex(0xFFE0F0), Hex(0xFFFFFF), 0.06f},
    {"platinum", Hex(0x9A9AA8), Hex(0xE8E8F0), Hex(0xFFFFFF), Hex(0xC8C8D8), 0.0f},
    {"lavender ombre", Hex(0x4A3A8A), Hex(0xB89AF0), Hex(0xF0E0FF), Hex(0x8AD0FF), 0.1f},
    {"teal streaks", Hex(0x1E2A30), Hex(0x2E3A44), Hex(0x7AB0C0), Hex(0x2EC8B8), 0.22f},
};

void Draw(const Look& look, std::vector<std::uint8_t>& rgba) {
    rgba.assign(static_cast<std::size_t>(kSize) * kSize * 4, 255);
    for (int y = 0; y < kSize; ++y) {
        // The top row of the picture is v = 1, where the hair's lathed caps meet at the crown: the roots.
        const float along = (y + 0.5f) / kSize;
        for (int x = 0; x < kSize; ++x) {
            const float u = (x + 0.5f) / kSize;
            // Strands two to three pixels wide, waving gently down their length.
            const float wave = 2.5f * std::sin(along * 6.28f * 1.5f + u * 12.0f);
            const int strand = static_cast<int>(std::floor((x + wave) / 2.5f));
            const float shade = 0.55f + 0.45f * Hash(strand);
            const bool streak = Hash(strand * 7 + 3) < look.streakShare;
            Rgb c = Mix(look.root, look.tip, std::pow(along, 0.8f));
            if (streak) c = Mix(c, look.streak, 0.75f);
            c = Mix(Mix(c, {0, 0, 0}, 0.45f), c, shade);  // the darker strands between
            // The sheen: a band a little above the middle that wobbles with the strands.
            const float band = along - 0.62f - 0.04f * std::sin(u * 6.28f * 3.0f);
            const float sheen = std::exp(-band * band / 0.004f) * (0.35f + 0.4f * Hash(strand + 101));
            c = Mix(c, look.sheen, std::clamp(sheen, 0.0f, 1.0f));
            std::uint8_t* p = &rgba[(static_cast<std::size_t>(y) * kSize + x) * 4];
            p[0] = static_cast<std::uint8_t>(std::clamp(c.r, 0.0f, 1.0f) * 255 + 0.5f);
            p[1] = static_cast<std::uint8_t>(std::clamp(c.g, 0.0f, 1.0f) * 255 + 0.5f);
            p[2] = static_cast<std::uint8_t>(std::clamp(c.b, 0.0f, 1.0f) * 255 + 0.5f);
        }
    }
}

// A glow with a four-pointed star in it; alpha carries the shape, the colour stays white.
void DrawSparkle(std::vector<std::uint8_t>& rgba, int size) {
    rgba.assign(static_cast<std::size_t>(size) * size * 4, 255);
    for (int y = 0; y < size; ++y)
        for (int x = 0; x < size; ++x) {
            const float u = (x + 0.5f) / size * 2 - 1, v = (y + 0.5f) / size * 2 - 1;
            const float r = std::sqrt(u * u + v * v);
            const float glow = std::exp(-r * r * 9.0f);
            const float rays = std::exp(-std::fabs(u) * 22.0f) + std::exp(-std::fabs(v) * 22.0f);
            const float star = std::clamp(rays * (1.0f - r), 0.0f, 1.0f);
            const float a = std::clamp(glow * 0.8f + star, 0.0f, 1.0f);
            rgba[(static_cast<std::size_t>(y) * size + x) * 4 + 3] = static_cast<std::uint8_t>(a * 255 + 0.5f);
        }
}

// A soft round tuft of yarn fluff: full in the middle, fading out to the edge.
void DrawFluff(std::vector<std::uint8_t>& rgba, int size) {
    rgba.assign(static_cast<std::size_t>(size) * size * 4, 255);
    for (int y = 0; y < size; ++y)
        for (int x = 0; x < size; ++x) {
            const float u = (x + 0.5f) / size * 2 - 1, v = (y + 0.5f) / size * 2 - 1;
            const float r = std::sqrt(u * u + v * v) * (1.0f + 0.12f * std::sin(std::atan2(v, u) * 7.0f));
            const float a = std::clamp((1.0f - r) * 2.5f, 0.0f, 1.0f);
            rgba[(static_cast<std::size_t>(y) * size + x) * 4 + 3] = static_cast<std::uint8_t>(a * 255 + 0.5f);
        }
}

bool Write(const std::filesystem::path& file, int size, const std::vector<std::uint8_t>& rgba, const char* what) {
    std::filesystem::create_directories(file.parent_path());
    if (stbi_write_png(file.string().c_str(), size, size, 4, rgba.data(), size * 4)) {
        std::printf("%s: %s\n", file.string().c_str(), what);
        return true;
    }
    std::fprintf(stderr, "%s: could not write the %s texture\n", file.string().c_str(), what);
    return false;
}

}  // namespace

int main(int argc, char** argv) {
    const std::filesystem::path assets = argc > 1 ? argv[1] : "assets";
    std::vector<std::uint8_t> rgba;
    int index = 0;
    for (const Look& look : kLooks) {
        Draw(look, rgba);
        if (!Write(assets / "textures/hair" / ("Hair" + std::to_string(index++) + ".png"), kSize, rgba, look.name))
            return 1;
    }
    DrawSparkle(rgba, 64);
    if (!Write(assets / "textures/fx/Sparkle.png", 64, rgba, "sparkle")) return 1;
    DrawFluff(rgba, 32);
    return Write(assets / "textures/fx/Fluff.png", 32, rgba, "yarn fluff") ? 0 : 1;
}
