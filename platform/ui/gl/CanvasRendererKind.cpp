// The interface's renderer kind: a Canvas draws in the overlay pass, over every camera's picture, as its
// frame of textured quads (laid out by the UI system in screen pixels) — one draw call per texture
// batch, through the particle shader (a texture times the vertex colour, positions through the pass's
// pixel projection), from vertex and index buffers that grow to the largest frame seen and are reused.
// It lives with the interface and stands on the renderer (not the other way round), and registers
// itself when the program loads this module: programs link our modules whole (cmake/Loom.cmake).
#include <cstddef>
#include <memory>
#include <vector>

#include "platform/render/Material.h"
#include "platform/render/PropertyName.h"
#include "platform/render/gl/DrawContext.h"
#include "platform/render/gl/RendererKinds.h"
#include "platform/render/gl/internal/ShaderProgram.h"
#include "platform/render/gl/internal/TextureCache.h"
#include "platform/ui/Canvas.h"

namespace loom::gl {

namespace {

// The kind's GL objects, kept with the draw context.
struct CanvasDrawer final : DrawContext::KindState {
    ShaderProgram* program = nullptr;  // the library's
    TextureCache textures;
    GLuint vao = 0, vbo = 0, ibo = 0;
    int textureUnit = 0;               // where the program reads "_MainTex"
    std::size_t capacity = 0;  // quads
    std::int64_t frame = 0;
    bool failed = false;

    ~CanvasDrawer() override {
        if (vao) glDeleteVertexArrays(1, &vao);
        if (vbo) glDeleteBuffers(1, &vbo);
        if (ibo) glDeleteBuffers(1, &ibo);
    }

    bool Ready(DrawContext& ctx) {
        if (program || failed) return !failed;
        program = ctx.shaders().Get("Particle");
        if (!program) {
            failed = true;
            return false;
        }
        const int mainTex = PropertyName::ToId("_MainTex");
        for (const ShaderProgram::Property& p : program->properties())
            if (p.id == mainTex && p.textureUnit >= 0) textureUnit = p.textureUnit;
        glGenVertexArrays(1, &vao);
        glGenBuffers(1, &vbo);
        glGenBuffers(1, &ibo);
        glBindVertexArray(vao);
        glBindBuffer(GL_ARRAY_BUFFER, vbo);
        glBindBuffer(GL_ELEMENT_ARRAY_BUFFER, ibo);
        const GLsizei stride = sizeof(UIVertex);
        glEnableVertexAttribArray(kAttrPosition);
        glVertexAttribPointer(kAttrPosition, 2, GL_FLOAT, GL_FALSE, stride, reinterpret_cast<const void*>(offsetof(UIVertex, x)));
        glEnableVertexAttribArray(kAttrUV);
        glVertexAttribPointer(kAttrUV, 2, GL_FLOAT, GL_FALSE, stride, reinterpret_cast<const void*>(offsetof(UIVertex, u)));
        glEnableVertexAttribArray(kAttrColor);
        glVertexAttribPointer(kAttrColor, 4, GL_UNSIGNED_BYTE, GL_TRUE, stride,
                              reinterpret_cast<const void*>(offsetof(UIVertex, color)));
        glBindVertexArray(0);
        return true;
    }

    // Quads share one index pattern, so indices are written once per growth.
    void Reserve(std::size_t quads) {
        if (quads <= capacity) return;
        std::size_t cap = capacity ? capacity : 1024;
        while (cap < quads) cap *= 2;
        std::vector<std::uint32_t> idx(cap * 6);
        for (std::size_t q = 0; q < cap; ++q) {
            const auto b = static_cast<std::uint32_t>(q * 4);
            const std::uint32_t pattern[6] = {b, b + 1, b + 2, b + 2, b + 3, b};
            for (std::size_t k = 0; k < 6; ++k) idx[q * 6 + k] = pattern[k];
        }
        glBindVertexArray(vao);
        glBindBuffer(GL_ELEMENT_ARRAY_BUFFER, ibo);
        glBufferData(GL_ELEMENT_ARRAY_BUFFER, static_cast<GLsizeiptr>(idx.size() * sizeof(std::uint32_t)), idx.data(),
                     GL_STATIC_DRAW);
        glBindBuffer(GL_ARRAY_BUFFER, vbo);
        glBufferData(GL_ARRAY_BUFFER, static_cast<GLsizeiptr>(cap * 4 * sizeof(UIVertex)), nullptr, GL_DYNAMIC_DRAW);
        glBindVertexArray(0);
        capacity = cap;
    }

    void Draw(const DrawItem& item, const UIDrawList& list, DrawContext& ctx) {
        if (++frame % 60 == 0) textures.Sweep(frame);
        Reserve(list.quadCount());
        ctx.UseProgram(program);
        ctx.ApplyMaterial(item);  // the shader's defaults: a white tint
        glActiveTexture(GL_TEXTURE0 + static_cast<GLenum>(textureUnit));
        glBindVertexArray(vao);
        glBindBuffer(GL_ARRAY_BUFFER, vbo);
        glBufferSubData(GL_ARRAY_BUFFER, 0, static_cast<GLsizeiptr>(list.vertices().size() * sizeof(UIVertex)),
                        list.vertices().data());
        for (const UIBatch& b : list.batches()) {
            glBindTexture(GL_TEXTURE_2D, textures.Get(b.texture, frame));
            glDrawElements(GL_TRIANGLES, static_cast<GLsizei>(b.quadCount * 6), GL_UNSIGNED_INT,
                           reinterpret_cast<const void*>(static_cast<std::uintptr_t>(b.firstQuad) * 6 * sizeof(std::uint32_t)));
            ++ctx.stats().drawCalls;
            ctx.stats().triangles += static_cast<int>(b.quadCount * 2);
        }
        glBindVertexArray(0);
    }
};

// Submit needs a material; the canvas's own values are in its quads.
const Material& CanvasMaterial() {
    static const Material m("Particle");
    return m;
}

bool CollectCanvas(const Renderer& r, DrawContext& ctx) {
    const auto& canvas = static_cast<const Canvas&>(r);
    if (canvas.drawList().quadCount() == 0) return false;
    CanvasDrawer& drawer = ctx.State<CanvasDrawer>();
    if (!drawer.Ready(ctx)) return false;
    ctx.Submit(r, &CanvasMaterial(), nullptr, 0, false, drawer.program);
    return true;
}

void DrawCanvas(const DrawItem& item, DrawContext& ctx) {
    ctx.State<CanvasDrawer>().Draw(item, static_cast<const Canvas&>(*item.renderer).drawList(), ctx);
}

[[maybe_unused]] const bool kRegistered =
    (RendererKinds::Register<Canvas>({"Canvas", RenderPass::Overlay, &CollectCanvas, &DrawCanvas}), true);

}  // namespace

}  // namespace loom::gl
