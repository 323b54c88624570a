// UIRenderer: draws a frame's interface (a UIDrawList) over what is already in the bound framebuffer —
// the 3D scene of the same frame — as alpha-blended textured quads, one draw call per batch, with no
// depth test. Vertex and index buffers grow to the largest frame seen and are reused after that.
#pragma once

#include <memory>
#include <string>

#include "platform/render/gl/Gl.h"
#include "platform/render/gl/ShaderProgram.h"
#include "platform/render/gl/TextureCache.h"

namespace loom {
class UIDrawList;
}

namespace loom::gl {

class UIRenderer {
public:
    UIRenderer() = default;
    ~UIRenderer();
    UIRenderer(const UIRenderer&) = delete;
    UIRenderer& operator=(const UIRenderer&) = delete;

    bool Init(std::string& error);
    // Draws `list` into a width × height framebuffer (its pixels, bottom-left origin).
    void Draw(const UIDrawList& list, int width, int height);
    int drawCalls() const { return drawCalls_; }

private:
    void Reserve(std::size_t quads);

    std::unique_ptr<ShaderProgram> program_;
    TextureCache textures_;
    GLuint vao_ = 0, vbo_ = 0, ibo_ = 0;
    GLint screenLoc_ = -1, texLoc_ = -1;
    std::size_t capacity_ = 0;  // quads
    std::int64_t frame_ = 0;
    int drawCalls_ = 0;
};

}  // namespace loom::gl
