// HairTextures: draws the character's hair textures into assets/textures/hair/Hair<N>.png, one per
// look the levels cycle through (two levels each for the first fourteen, then a random one). Each is a
// square of strands running down the texture from the roots at the top (the crown, v = 1) to the
// ends at the bottom (u goes round the head), with a soft sheen
// band, a darker underlayer and, for some, an ombre or streaks. Deterministic: running it again draws
// the same pixels. Usage: hair_textures [output folder] (default: assets/textures/hair).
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

}  // namespace

int main(int argc, char** argv) {
    const std::filesystem::path out = argc > 1 ? argv[1] : "assets/textures/hair";
    std::filesystem::create_directories(out);
    std::vector<std::uint8_t> rgba;
    int index = 0;
    for (const Look& look : kLooks) {
        Draw(look, rgba);
        const std::string file = (out / ("Hair" + std::to_string(index++) + ".png")).string();
        if (!stbi_write_png(file.c_str(), kSize, kSize, 4, rgba.data(), kSize * 4)) {
            std::fprintf(stderr, "%s: could not write the %s texture\n", file.c_str(), look.name);
            return 1;
        }
        std::printf("%s: %s\n", file.c_str(), look.name);
    }
    return 0;
}
