// Texture: pixel storage and PNG decoding. stb_image is compiled here, static, so no other library's
// copy can clash with ours.
#include "platform/render/Texture.h"

#include <algorithm>
#include <climits>
#include <filesystem>
#include <fstream>
#include <iterator>
#include <cstring>
#include <stdexcept>

#include <fmt/format.h>

#define STB_IMAGE_STATIC
#define STB_IMAGE_IMPLEMENTATION
#define STBI_ONLY_PNG  // the game's pictures are PNG files; no other decoder is there to be misled
#include <stb_image.h>

#include "platform/data/AssetDatabase.h"
#include "platform/data/DataError.h"
#include "platform/data/LoadContext.h"

namespace loom {

namespace {
// Decodes image files or memory into bottom-first RGBA pixels, and gives bounded access to them.
// Both loaders pass stb_image's buffer through FromDecoded, which flips the rows into a new
// Texture, and then free it. The asset loader at the end builds on LoadFromFile and turns a
// decoding failure into a DataError. Whole-image changes bump the version themselves, while
// single-pixel writes wait for Apply.
static_assert(sizeof(Color32) == 4, "pixels are uploaded as packed RGBA8");

// A picture's size is read from its header and checked before anything is decoded: a small file can
// state a picture of gigabytes. 2048 × 2048 is more than any picture of the game needs on a phone.
constexpr long long kMaxPixels = 2048LL * 2048LL;

// Only the printable characters of a text from the file, so the message stays one line.
std::string DecodeFailurePrintable(std::string_view text) {
    std::string out;
    for (const char c : text)
        if (c >= ' ' && c != 127) out += c;
    return out;
}

// stb_image's reason, kept to one printable line.
std::string DecodeFailure() {
    const char* reason = stbi_failure_reason();
    const std::string text = DecodeFailurePrintable(reason ? reason : "");
    return "cannot decode image: " + (text.empty() ? std::string("unknown reason") : text);
}

bool SizeRefused(int ok, int w, int h, std::string& error) {
    if (!ok) {
        error = DecodeFailure();
        return true;
    }
    if (w <= 0 || h <= 0 || static_cast<long long>(w) * h > kMaxPixels) {
        error = fmt::format("picture of {} x {} pixels, more than the {} pixels a picture may have", w, h, kMaxPixels);
        return true;
    }
    return false;
}

// stb_image grows its buffer for a PNG's image data to the lengths its chunks state before it reads
// them, so every chunk must lie within the file: empty, or one line naming the first that does not.
// An empty image-data chunk before any image data is refused too: stb_image copies its zero bytes into
// a buffer it has not made yet (no encoder writes one).
std::string PngChunksOutside(std::span<const std::uint8_t> b) {
    static constexpr std::uint8_t kSignature[8] = {0x89, 'P', 'N', 'G', '\r', '\n', 0x1a, '\n'};
    if (b.size() < 8 || !std::equal(b.begin(), b.begin() + 8, kSignature)) return {};  // not a PNG: stb says what it is
    bool imageData = false;
    for (std::size_t at = 8; at < b.size();) {
        if (b.size() - at < 12) return fmt::format("offset {}: a PNG chunk's header runs past the file's end", at);
        const std::uint64_t length = std::uint64_t{b[at]} << 24 | b[at + 1] << 16 | b[at + 2] << 8 | b[at + 3];
        const std::string type(reinterpret_cast<const char*>(&b[at + 4]), 4);
        if (length > b.size() - at - 12)
            return fmt::format("offset {}: PNG chunk \"{}\" of {} bytes runs past the file's end ({} bytes)", at,
                               DecodeFailurePrintable(type), length, b.size());
        if (type == "IEND") break;
        if (type == "IDAT" && length == 0 && !imageData)
            return fmt::format("offset {}: PNG chunk \"IDAT\" is empty and comes before any image data", at);
        imageData = imageData || type == "IDAT";
        at += 12 + static_cast<std::size_t>(length);
    }
    return {};
}

// stb_image gives rows top first; ours are bottom first.
std::unique_ptr<Texture> FromDecoded(unsigned char* data, int w, int h) {
    // The size has to be set first because SetPixels checks the pixel count against it.
    auto tex = std::make_unique<Texture>(w, h);
    std::vector<Color32> pixels(static_cast<std::size_t>(w) * static_cast<std::size_t>(h));
    const std::size_t rowBytes = static_cast<std::size_t>(w) * 4;
    // With h = 3, source row 0 lands in row 2, row 1 stays put and row 2 lands in row 0.
    for (int y = 0; y < h; ++y)
        std::memcpy(&pixels[static_cast<std::size_t>(h - 1 - y) * static_cast<std::size_t>(w)],
                    data + static_cast<std::size_t>(y) * rowBytes, rowBytes);
    tex->SetPixels(std::move(pixels));
    return tex;
}
}  // namespace

Texture::Texture(int width, int height, Color32 fill) { Resize(width, height, fill); }

std::unique_ptr<Texture> Texture::LoadFromFile(const std::string& path, std::string& error) {
    std::ifstream in(path, std::ios::binary);
    const std::vector<std::uint8_t> bytes((std::istreambuf_iterator<char>(in)), std::istreambuf_iterator<char>());
    if (!in && !in.eof()) {
        error = "cannot read the file";
        return nullptr;
    }
    return LoadFromMemory(bytes, error);
}

std::unique_ptr<Texture> Texture::LoadFromMemory(std::span<const std::uint8_t> bytes, std::string& error) {
    int w = 0, h = 0, channels = 0;
    if (bytes.size() > static_cast<std::size_t>(INT_MAX)) {
        error = "cannot decode image: larger than 2 GB";
        return nullptr;
    }
    if (error = PngChunksOutside(bytes); !error.empty()) return nullptr;
    const int size = static_cast<int>(bytes.size());
    const int known = stbi_info_from_memory(bytes.data(), size, &w, &h, &channels);
    if (SizeRefused(known, w, h, error)) return nullptr;
    unsigned char* data =
        stbi_load_from_memory(bytes.data(), size, &w, &h, &channels, 4);
    if (!data) {
        error = DecodeFailure();
        return nullptr;
    }
    auto tex = FromDecoded(data, w, h);
    stbi_image_free(data);
    return tex;
}

Color32 Texture::GetPixel32(int x, int y) const {
    // An empty image must return before the clamps, whose upper limit would be -1 for a zero width
    // or height.
    if (pixels_.empty()) return {};
    x = std::clamp(x, 0, width_ - 1);
    y = std::clamp(y, 0, height_ - 1);
    // Rows are stored one after another: at width 4, (1, 2) is index 2 * 4 + 1 = 9.
    return pixels_[static_cast<std::size_t>(y) * static_cast<std::size_t>(width_) + static_cast<std::size_t>(x)];
}

void Texture::SetPixel(int x, int y, Color32 c) {
    // Writes outside the image are dropped, whereas GetPixel32 clamps its reads to the edge.
    if (x < 0 || y < 0 || x >= width_ || y >= height_) return;
    pixels_[static_cast<std::size_t>(y) * static_cast<std::size_t>(width_) + static_cast<std::size_t>(x)] = c;
}

void Texture::SetPixels(std::vector<Color32> pixels) {
    // Checked before anything is assigned, so a mismatch throws with the old pixels and version
    // intact.
    if (pixels.size() != static_cast<std::size_t>(width_) * static_cast<std::size_t>(height_))
        throw std::invalid_argument("Texture::SetPixels: pixel count does not match width × height");
    pixels_ = std::move(pixels);
    ++version_;
}

void Texture::Resize(int width, int height, Color32 fill) {
    // Negative sizes become 0, which leaves no pixels. The old picture is not scaled or kept:
    // every pixel takes the fill.
    width_ = std::max(width, 0);
    height_ = std::max(height, 0);
    pixels_.assign(static_cast<std::size_t>(width_) * static_cast<std::size_t>(height_), fill);
    ++version_;
}

namespace {

// "textures/*.png": decoded once; a file that is there but does not decode is an error in that file.
std::unique_ptr<Texture> LoadTextureAsset(AssetDatabase& db, const std::string& path) {
    // An absent file gives null without an error, unlike one that fails to decode.
    if (!db.Exists(path)) return nullptr;
    std::string error;
    auto tex = Texture::LoadFromFile((db.root() / path).string(), error);
    if (!tex) throw DataError(db.DisplayName(path), "", error);
    // The name is the file name without folder or extension: "textures/Hair0.png" becomes "Hair0".
    tex->setName(std::filesystem::path(path).stem().string());
    return tex;
}

const bool kTextureKind = [] {
    AssetDatabase::RegisterKind<Texture>("textures/", &LoadTextureAsset, AssetDatabase::Need::Optional);
    return true;
}();

}  // namespace

}  // namespace loom
