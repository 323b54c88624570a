// The GPU copies of textures, re-uploaded when a texture's version changes and dropped a while after
// the last frame that used them. A 1 × 1 white texture stands in for a missing one.
#pragma once

#include <cstdint>
#include <unordered_map>

#include "platform/render/gl/internal/Gl.h"

namespace loom {
class Texture;
}

namespace loom::gl {

class TextureCache {
public:
    TextureCache() = default;
    ~TextureCache();
    TextureCache(const TextureCache&) = delete;
    TextureCache& operator=(const TextureCache&) = delete;

    // The GL texture for `texture` (the white one for null or an empty texture).
    GLuint Get(const Texture* texture, int64_t frame);
    GLuint white();
    void Sweep(int64_t frame, int frames = 120);

private:
    struct Entry {
        GLuint id = 0;
        uint64_t version = 0;
        const void* pixelData = nullptr;
        int width = 0, height = 0;
        int64_t lastUsedFrame = 0;
    };
    void Upload(const Texture& texture, Entry& e);

    std::unordered_map<const Texture*, Entry> entries_;
    GLuint white_ = 0;
};

}  // namespace loom::gl
