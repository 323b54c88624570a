// Interface quads through one small shader.
#include "platform/render/gl/UIRenderer.h"

#include <cstddef>
#include <vector>

#include "platform/ui/UIDrawList.h"

namespace loom::gl {

namespace {

// Copies a frame's quads into one vertex buffer and draws them batch by batch through a fixed
// index pattern. Init must succeed before Draw, since it builds the program, records the vertex
// layout in the vertex array and makes the first buffers. Draw gets room from Reserve, sets the GL
// state, uploads the vertices, then binds a texture and issues a call for each batch. The vertex
// shader maps pixels to clip space: with a screen 800 wide, x = 200 becomes -0.5.
constexpr const char* kVertex = R"(#version 300 es
layout(location = 0) in vec2 a_position;
layout(location = 2) in vec2 a_uv;
layout(location = 3) in vec4 a_color;
uniform vec2 u_screen;
out vec2 v_uv;
out vec4 v_color;
void main() {
    v_uv = a_uv;
    v_color = a_color;
    gl_Position = vec4(a_position / u_screen * 2.0 - 1.0, 0.0, 1.0);
}
)";

constexpr const char* kFragment = R"(#version 300 es
precision mediump float;
uniform sampler2D u_texture;
in vec2 v_uv;
in vec4 v_color;
out vec4 o_color;
void main() {
    o_color = texture(u_texture, v_uv) * v_color;
}
)";

}  // namespace

UIRenderer::~UIRenderer() {
    // A zero name means Init never got as far as creating the object, so no GL call is made for
    // it.
    if (vao_) glDeleteVertexArrays(1, &vao_);
    if (vbo_) glDeleteBuffers(1, &vbo_);
    if (ibo_) glDeleteBuffers(1, &ibo_);
}

bool UIRenderer::Init(std::string& error) {
    program_ = ShaderProgram::Build("UI", kVertex, kFragment, error);
    if (!program_) return false;
    screenLoc_ = glGetUniformLocation(program_->id(), "u_screen");
    texLoc_ = glGetUniformLocation(program_->id(), "u_texture");
    glGenVertexArrays(1, &vao_);
    glGenBuffers(1, &vbo_);
    glGenBuffers(1, &ibo_);
    glBindVertexArray(vao_);
    glBindBuffer(GL_ARRAY_BUFFER, vbo_);
    // The vertex array remembers this index buffer binding, so Draw needs to bind only the vertex
    // array to get its indices.
    glBindBuffer(GL_ELEMENT_ARRAY_BUFFER, ibo_);
    const GLsizei stride = sizeof(UIVertex);
    glEnableVertexAttribArray(kAttrPosition);
    glVertexAttribPointer(kAttrPosition, 2, GL_FLOAT, GL_FALSE, stride, reinterpret_cast<const void*>(offsetof(UIVertex, x)));
    glEnableVertexAttribArray(kAttrUV);
    glVertexAttribPointer(kAttrUV, 2, GL_FLOAT, GL_FALSE, stride, reinterpret_cast<const void*>(offsetof(UIVertex, u)));
    glEnableVertexAttribArray(kAttrColor);
    // Normalised bytes: a channel of 255 reaches the shader as 1.0.
    glVertexAttribPointer(kAttrColor, 4, GL_UNSIGNED_BYTE, GL_TRUE, stride,
                          reinterpret_cast<const void*>(offsetof(UIVertex, color)));
    glBindVertexArray(0);
    Reserve(1024);
    const std::string glErrors = TakeErrors();
    if (!glErrors.empty()) {
        error = "interface renderer set-up: " + glErrors;
        return false;
    }
    return true;
}

// Quads share one index pattern, so indices are written once per growth.
void UIRenderer::Reserve(std::size_t quads) {
    if (quads <= capacity_) return;
    // Doubling keeps reallocations rare: 1500 quads with a capacity of 1024 give 2048.
    std::size_t cap = capacity_ ? capacity_ : 1024;
    while (cap < quads) cap *= 2;
    std::vector<std::uint32_t> idx(cap * 6);
    for (std::size_t q = 0; q < cap; ++q) {
        const auto b = static_cast<std::uint32_t>(q * 4);
        // Two triangles around the quad's four corners; quad 1 starts at vertex 4 and gets 4, 5,
        // 6, 6, 7, 4.
        const std::uint32_t pattern[6] = {b, b + 1, b + 2, b + 2, b + 3, b};
        for (int k = 0; k < 6; ++k) idx[q * 6 + static_cast<std::size_t>(k)] = pattern[k];
    }
    glBindVertexArray(vao_);
    glBindBuffer(GL_ELEMENT_ARRAY_BUFFER, ibo_);
    glBufferData(GL_ELEMENT_ARRAY_BUFFER, static_cast<GLsizeiptr>(idx.size() * sizeof(std::uint32_t)), idx.data(), GL_STATIC_DRAW);
    glBindBuffer(GL_ARRAY_BUFFER, vbo_);
    // Allocates storage without contents, so Reserve has to run before the frame's vertices are
    // copied in.
    glBufferData(GL_ARRAY_BUFFER, static_cast<GLsizeiptr>(cap * 4 * sizeof(UIVertex)), nullptr, GL_DYNAMIC_DRAW);
    glBindVertexArray(0);
    capacity_ = cap;
}

void UIRenderer::Draw(const UIDrawList& list, int width, int height) {
    // Counted even for an empty list, so texture sweeps go on while no interface is shown.
    ++frame_;
    drawCalls_ = 0;
    if (frame_ % 60 == 0) textures_.Sweep(frame_);
    if (list.quadCount() == 0) return;
    Reserve(list.quadCount());
    glViewport(0, 0, width, height);
    glDisable(GL_DEPTH_TEST);
    glDisable(GL_CULL_FACE);
    glDepthMask(GL_FALSE);
    glEnable(GL_BLEND);
    // Alpha has its own factors so that blending keeps an opaque target opaque: 0.5 over 1.0 gives
    // 0.5 + 0.5 = 1.0, where the colour factors would give 0.75.
    glBlendFuncSeparate(GL_SRC_ALPHA, GL_ONE_MINUS_SRC_ALPHA, GL_ONE, GL_ONE_MINUS_SRC_ALPHA);
    program_->Use();
    glUniform2f(screenLoc_, static_cast<float>(width), static_cast<float>(height));
    glUniform1i(texLoc_, 0);
    glActiveTexture(GL_TEXTURE0);
    glBindVertexArray(vao_);
    glBindBuffer(GL_ARRAY_BUFFER, vbo_);
    glBufferSubData(GL_ARRAY_BUFFER, 0, static_cast<GLsizeiptr>(list.vertices().size() * sizeof(UIVertex)),
                    list.vertices().data());
    for (const UIBatch& b : list.batches()) {
        glBindTexture(GL_TEXTURE_2D, textures_.Get(b.texture, frame_));
        // The last argument is a byte offset into the index buffer: firstQuad 10 means index 60,
        // byte 240.
        glDrawElements(GL_TRIANGLES, static_cast<GLsizei>(b.quadCount * 6), GL_UNSIGNED_INT,
                       reinterpret_cast<const void*>(static_cast<std::uintptr_t>(b.firstQuad) * 6 * sizeof(std::uint32_t)));
        ++drawCalls_;
    }
    glBindVertexArray(0);
    glDisable(GL_BLEND);
    glDepthMask(GL_TRUE);
    glEnable(GL_DEPTH_TEST);
}

}  // namespace loom::gl
