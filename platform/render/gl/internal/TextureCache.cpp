// Uploading textures with their wrap and filter modes.
#include "platform/render/gl/internal/TextureCache.h"

#include "platform/render/Texture.h"

namespace loom::gl {

// Get maps a Texture's address to a GL texture, uploading when the entry is new or its recorded
// version, pixel pointer or size no longer matches. Each hit also stamps the entry with the frame,
// and Sweep deletes entries whose stamp has grown too old. The white texture lives outside the
// map, is created on first request and stays until the destructor. The GL context must be current
// throughout, destruction included.
TextureCache::~TextureCache() {
    for (auto& [tex, e] : entries_) glDeleteTextures(1, &e.id);
    if (white_) glDeleteTextures(1, &white_);
}

GLuint TextureCache::white() {
    if (!white_) {
        const std::uint8_t px[4] = {255, 255, 255, 255};
        glGenTextures(1, &white_);
        glBindTexture(GL_TEXTURE_2D, white_);
        glTexImage2D(GL_TEXTURE_2D, 0, GL_RGBA8, 1, 1, 0, GL_RGBA, GL_UNSIGNED_BYTE, px);
        glTexParameteri(GL_TEXTURE_2D, GL_TEXTURE_MIN_FILTER, GL_NEAREST);
        glTexParameteri(GL_TEXTURE_2D, GL_TEXTURE_MAG_FILTER, GL_NEAREST);
    }
    return white_;
}

// The caller has to bind the result itself: a cached texture is returned without binding, while an
// upload leaves its texture bound on the active unit.
GLuint TextureCache::Get(const Texture* texture, int64_t frame) {
    if (!texture || texture->width() <= 0 || texture->height() <= 0) return white();
    // A first request inserts an entry with id 0, which forces the upload below.
    Entry& e = entries_[texture];
    if (!e.id || e.version != texture->version() || e.pixelData != texture->pixels().data() ||
        e.width != texture->width() || e.height != texture->height())
        Upload(*texture, e);
    e.lastUsedFrame = frame;
    return e.id;
}

void TextureCache::Sweep(int64_t frame, int frames) {
    for (auto it = entries_.begin(); it != entries_.end();) {
        // With the default of 120, a texture last used in frame 100 survives the sweep of frame
        // 220 and goes in that of 221.
        if (frame - it->second.lastUsedFrame > frames) {
            glDeleteTextures(1, &it->second.id);
            it = entries_.erase(it);
        } else {
            ++it;
        }
    }
}

void TextureCache::Upload(const Texture& texture, Entry& e) {
    // A re-upload keeps the existing id and replaces only its storage.
    if (!e.id) glGenTextures(1, &e.id);
    glBindTexture(GL_TEXTURE_2D, e.id);
    glPixelStorei(GL_UNPACK_ALIGNMENT, 1);
    // Rows are bottom first, as glTexImage2D wants them.
    glTexImage2D(GL_TEXTURE_2D, 0, GL_RGBA8, texture.width(), texture.height(), 0, GL_RGBA, GL_UNSIGNED_BYTE,
                 texture.pixels().data());
    const bool bilinear = texture.filterMode == FilterMode::Bilinear;
    if (bilinear) glGenerateMipmap(GL_TEXTURE_2D);
    // Mipmaps exist only in the bilinear case; a mipmap filter without them would leave a larger
    // texture incomplete.
    glTexParameteri(GL_TEXTURE_2D, GL_TEXTURE_MIN_FILTER, bilinear ? GL_LINEAR_MIPMAP_LINEAR : GL_NEAREST);
    glTexParameteri(GL_TEXTURE_2D, GL_TEXTURE_MAG_FILTER, bilinear ? GL_LINEAR : GL_NEAREST);
    const GLint wrap = texture.wrapMode == TextureWrapMode::Repeat ? GL_REPEAT : GL_CLAMP_TO_EDGE;
    glTexParameteri(GL_TEXTURE_2D, GL_TEXTURE_WRAP_S, wrap);
    glTexParameteri(GL_TEXTURE_2D, GL_TEXTURE_WRAP_T, wrap);
    e.version = texture.version();
    e.pixelData = texture.pixels().data();
    e.width = texture.width();
    e.height = texture.height();
}

}  // namespace loom::gl
