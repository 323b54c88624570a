// Texture: a 2D image in RGBA8, as the GL side uploads it. Row 0 is the bottom row of the picture, so
// uv (0, 0) is its bottom-left corner and the pixels go to glTexImage2D unchanged. Images come from PNG
// files (decoded with stb_image, any channel count, expanded to RGBA) or are made in code.
// Every change bumps version(); the GPU side re-uploads when it differs.
#pragma once


#include <cstdint>
#include <memory>
#include <span>
#include <string>
#include <vector>

#include "platform/data/AssetPointerCodec.h"
#include "platform/math/Color.h"
#include "platform/math/Color32.h"

namespace loom {

enum class TextureWrapMode { Repeat, Clamp };
enum class FilterMode { Point, Bilinear };

class Texture {
public:
    Texture() = default;
    // A width × height image filled with `fill`.
    Texture(int width, int height, Color32 fill = {255, 255, 255, 255});

    // Decodes a PNG (or any format stb_image reads). Null with `error` set to a one-line reason.
    static std::unique_ptr<Texture> LoadFromFile(const std::string& path, std::string& error);
    static std::unique_ptr<Texture> LoadFromMemory(std::span<const std::uint8_t> bytes, std::string& error);

    const std::string& name() const { return name_; }
    void setName(std::string n) { name_ = std::move(n); }
    int width() const { return width_; }
    int height() const { return height_; }

    // x to the right, y up from the bottom row; coordinates outside the image are clamped.
    Color32 GetPixel32(int x, int y) const;
    Color GetPixel(int x, int y) const { return GetPixel32(x, y); }
    void SetPixel(int x, int y, Color32 c);
    // width × height pixels, bottom row first.
    const std::vector<Color32>& pixels() const { return pixels_; }
    void SetPixels(std::vector<Color32> pixels);  // must hold width × height entries
    void Resize(int width, int height, Color32 fill = {0, 0, 0, 0});
    // Tells the GPU side that pixels written with SetPixel are complete (bumps the version once).
    void Apply() { ++version_; }

    TextureWrapMode wrapMode = TextureWrapMode::Repeat;
    FilterMode filterMode = FilterMode::Bilinear;

    uint64_t version() const { return version_; }

private:
    std::string name_;
    int width_ = 0, height_ = 0;
    std::vector<Color32> pixels_;
    uint64_t version_ = 1;
};

// Data files name a texture by asset path, {"asset": "textures/Hair0.png"}, or null; it is written back the same way.
template <typename T> struct FieldCodec;
template <> struct FieldCodec<Texture*> : AssetPointerCodec<Texture> {};

}  // namespace loom
