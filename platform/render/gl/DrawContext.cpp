// Submitting draw items, and the GL state shared by every kind's draws: programs, material
// properties, culling, the model matrix and the vertex stream.
#include "platform/render/gl/DrawContext.h"

#include <glm/gtc/matrix_inverse.hpp>

#include "platform/render/Material.h"
#include "platform/render/MaterialPropertyBlock.h"
#include "platform/render/Mesh.h"
#include "platform/render/PropertyName.h"
#include "platform/render/RenderSettings.h"
#include "platform/render/Renderer.h"

namespace loom::gl {

namespace {

// A scalar property keeps its number in x, the component SetUniform sends for a GL_FLOAT, so
// _RimMin is {0.75, 0, 0, 0}.
struct Default {
    const char* name;
    Vector4 value;
};
const Default kDefaults[] = {
    {"_Color", {1, 1, 1, 1}},         {"_HColor", {1, 1, 1, 1}},        {"_SColor", {0.6f, 0.6f, 0.6f, 1}},
    {"_RimColor", {1, 1, 1, 0}},      {"_RimMin", {0.75f, 0, 0, 0}},    {"_RimMax", {1, 0, 0, 0}},
    {"_RampThreshold", {0.5f, 0, 0, 0}}, {"_RampSmooth", {0.06f, 0, 0, 0}}, {"_MainTex_ST", {1, 1, 0, 0}},
    {"_TintColor", {1, 1, 1, 1}},
};

Vector4 ToVector(Color c) { return {c.r, c.g, c.b, c.a}; }

// Sends as many leading components of v as the uniform's type holds. Any other type sends nothing
// and the uniform keeps its value.
void SetUniform(GLint loc, GLenum type, Vector4 v) {
    switch (type) {
        case GL_FLOAT: glUniform1f(loc, v.x); break;
        case GL_FLOAT_VEC2: glUniform2f(loc, v.x, v.y); break;
        case GL_FLOAT_VEC3: glUniform3f(loc, v.x, v.y, v.z); break;
        case GL_FLOAT_VEC4: glUniform4f(loc, v.x, v.y, v.z, v.w); break;
        default: break;
    }
}

// A property's value from the block, else the material; false when neither has it.
bool Lookup(int id, GLenum type, const Material* m, const MaterialPropertyBlock& block, Vector4& out) {
    // The block comes first so that a renderer's own value beats its material's. With a null
    // material only the block is searched.
    const PropertySheet* sheets[2] = {&block.properties(), m ? &m->properties() : nullptr};
    for (const PropertySheet* s : sheets) {
        if (!s) continue;
        if (type == GL_FLOAT) {
            // Floats are stored apart from colours and vectors, so a float uniform is never filled
            // from a colour entry, nor a vector uniform from a float.
            if (const float* f = s->FindFloat(id)) { out = {*f, 0, 0, 0}; return true; }
        } else {
            // Within one sheet a colour wins over a vector of the same id, but a vector in the
            // block still wins over a colour in the material.
            if (const Color* c = s->FindColor(id)) { out = ToVector(*c); return true; }
            if (const Vector4* v = s->FindVector(id)) { out = *v; return true; }
        }
    }
    return false;
}

const Texture* LookupTexture(int id, const Material* m, const MaterialPropertyBlock& block) {
    // An entry ends the search even when it holds null, so a block can take away the material's
    // texture.
    if (Texture* const* t = block.properties().FindTexture(id)) return *t;
    if (m)
        if (Texture* const* t = m->properties().FindTexture(id)) return *t;
    return nullptr;
}

}  // namespace

DrawContext::DrawContext() {
    for (const Default& d : kDefaults) {
        const int id = PropertyName::ToId(d.name);
        // The table is indexed by property id and grows to fit: an id of 7 makes it 8 entries
        // long, with the gaps left as default vectors.
        if (static_cast<int>(defaults_.size()) <= id) defaults_.resize(static_cast<std::size_t>(id) + 1);
        defaults_[static_cast<std::size_t>(id)] = d.value;
    }
    cullId_ = PropertyName::ToId("_Cull");
    sliceNormalId_ = PropertyName::ToId("sliceNormal");
    mainTexId_ = PropertyName::ToId("_MainTex");
    rimColorId_ = PropertyName::ToId("_RimColor");
}

DrawContext::~DrawContext() {
    // The names stay 0 when Init stopped at the shaders, and then there is nothing to delete.
    // Otherwise the GL context must still be current.
    if (streamVao_) glDeleteVertexArrays(1, &streamVao_);
    if (streamVbo_) glDeleteBuffers(1, &streamVbo_);
}

bool DrawContext::Init(std::string& error) {
    if (!shaders_.BuildAll(error)) return false;
    glGenVertexArrays(1, &streamVao_);
    glGenBuffers(1, &streamVbo_);
    glBindVertexArray(streamVao_);
    // The buffer has to be bound before the pointers are set, because glVertexAttribPointer
    // records the bound GL_ARRAY_BUFFER in the vertex array.
    glBindBuffer(GL_ARRAY_BUFFER, streamVbo_);
    const GLsizei stride = kStreamFloatsPerVertex * sizeof(float);
    const GLuint locs[] = {kAttrPosition, kAttrNormal, kAttrUV, kAttrColor};
    // Counted in floats: position 0 to 2, normal 3 to 5, uv 6 and 7, colour 8 to 11. The stride
    // still covers all 20 floats, 80 bytes.
    const int sizes[] = {3, 3, 2, 4}, offsets[] = {0, 3, 6, 8};
    for (int i = 0; i < 4; ++i) {
        glEnableVertexAttribArray(locs[i]);
        glVertexAttribPointer(locs[i], sizes[i], GL_FLOAT, GL_FALSE, stride,
                              reinterpret_cast<const void*>(static_cast<std::uintptr_t>(offsets[i] * sizeof(float))));
    }
    glBindVertexArray(0);
    const std::string glErrors = TakeErrors();
    if (!glErrors.empty()) {
        error = "renderer set-up: " + glErrors;
        return false;
    }
    return true;
}

void DrawContext::BeginFrame() {
    // The number advances first, so the sweeps below and this frame's uploads all carry the same
    // frame. Sweeps run on frames 60, 120 and so on.
    ++frame_;
    stats_ = {};
    if (frame_ % 60 == 0) {
        meshes_.Sweep(frame_);
        textures_.Sweep(frame_);
    }
}

void DrawContext::BeginPass(RenderPass pass, const PassView& view) {
    pass_ = pass;
    view_ = view;
    // Forgetting the program makes the next UseProgram send this pass's camera and fog. The cull
    // mode -1 equals no mode SetCull is normally given, so the first one reaches GL.
    current_ = nullptr;
    cullMode_ = -1;
    // Only the lists this pass fills are emptied, and the other pass's items stay.
    if (pass == RenderPass::Overlay) {
        overlay_.clear();
    } else {
        opaque_.clear();
        transparent_.clear();
    }
}

void DrawContext::Submit(const Renderer& renderer, const Material* material, const GpuMesh* mesh, int submesh,
                         bool skinned, ShaderProgram* program) {
    if (!material) return;
    // A program given by the caller is taken as it is, and no variant is worked out.
    if (!program) {
        const MaterialPropertyBlock& block = renderer.propertyBlock();
        Vector4 rim;
        // With no rim colour in block or material the draw counts as not rimmed, which agrees with
        // the default's alpha of 0.
        const bool rimmed = Lookup(rimColorId_, GL_FLOAT_VEC4, material, block, rim) && rim.w > 0.0f;
        const bool scene = pass_ == RenderPass::Scene;
        // A flat face seen from one side only has one normal towards the camera, so its light can be
        // chosen at its corners.
        const bool vertexLit = mesh && mesh->flat && CullMode(material, block) == 2;
        // shadowed_, receiving_, fading_ and contact_ are read as they stand now, so they must
        // describe this renderer before its draws are submitted.
        const ShaderVariant variant{skinned,       Sliced(material, block), FogMode(), shadowed_ && receiving_ && scene,
                                    fading_,       LookupTexture(mainTexId_, material, block) != nullptr, rimmed,
                                    contact_ && scene, vertexLit};
        program = shaders_.Get(material->shader(), variant);
    }
    if (!program) return;
    // Either a high enough queue or the material's own flag makes a draw transparent. In the
    // overlay pass this has no effect on the list chosen.
    const bool transparent = material->renderQueue() >= Material::kTransparentQueue || material->transparent();
    std::vector<DrawItem>& list = pass_ == RenderPass::Overlay ? overlay_ : transparent ? transparent_ : opaque_;
    // The list's size before the push serves as the item's submission index, so the first three
    // items of a list get 0, 1 and 2.
    list.push_back({&renderer, material, program, mesh, submesh, material->renderQueue(),
                    static_cast<int>(list.size()), distance_, collecting_, skinned});
}

const Mesh& DrawContext::AtDistance(const Mesh& mesh) const {
    const Mesh* far = mesh.farStandIn();
    const float d = mesh.farStandInDistance();
    return far && distance_ > d * d ? *far : mesh;
}

Vector4 DrawContext::DefaultValue(int id) const {
    return id >= 0 && id < static_cast<int>(defaults_.size()) ? defaults_[static_cast<std::size_t>(id)] : Vector4();
}

void DrawContext::UseProgram(ShaderProgram* p) {
    // Pass-wide values are sent only on a program change, so the view and RenderSettings must hold
    // still between draws that share a program.
    if (p == current_) return;
    current_ = p;
    p->Use();
    const auto& b = p->builtins();
    // A negative location means the program has no such uniform, so each value is sent only where
    // it is used.
    if (b.viewProj >= 0) glUniformMatrix4fv(b.viewProj, 1, GL_FALSE, view_.viewProj.data());
    if (b.cameraPos >= 0) glUniform3f(b.cameraPos, view_.eye.x, view_.eye.y, view_.eye.z);
    if (b.cameraRight >= 0) glUniform3f(b.cameraRight, view_.right.x, view_.right.y, view_.right.z);
    if (b.cameraUp >= 0) glUniform3f(b.cameraUp, view_.up.x, view_.up.y, view_.up.z);
    if (b.cameraForward >= 0) glUniform3f(b.cameraForward, view_.forward.x, view_.forward.y, view_.forward.z);
    if (b.lightDir >= 0) {
        // The shader gets the direction towards the light, the reverse of the sun's: a sun shining
        // along (0, -1, 0) is sent as (0, 1, 0).
        const Vector3 toLight = -RenderSettings::sunDirection().normalized();
        glUniform3f(b.lightDir, toLight.x, toLight.y, toLight.z);
    }
    if (b.lightColor >= 0) {
        const Color c = RenderSettings::sunColor();
        glUniform4f(b.lightColor, c.r, c.g, c.b, c.a);
    }
    if (b.ambient >= 0) {
        const Color c = RenderSettings::ambientLight();
        glUniform4f(b.ambient, c.r, c.g, c.b, c.a);
    }
    if (b.fogColor >= 0) {
        const Color c = RenderSettings::fogColor();
        glUniform4f(b.fogColor, c.r, c.g, c.b, c.a);
    }
    if (b.shadowMatrix >= 0) glUniformMatrix4fv(b.shadowMatrix, 1, GL_FALSE, shadowTexture_.data());
    if (b.focus >= 0) glUniform4f(b.focus, focus_.x, focus_.y, focus_.z, focus_.w);
    if (b.fogParams >= 0) {
        // The third component carries the mode: linear fog from 0 to 300 with density 0.01 is sent
        // as (0, 300, 1, 0.01).
        glUniform4f(b.fogParams, RenderSettings::fogStartDistance(), RenderSettings::fogEndDistance(),
                    static_cast<float>(FogMode()), RenderSettings::fogDensity());
    }
}

int DrawContext::FogMode() const {
    // The overlay is never fogged: it is not in the world.
    if (!RenderSettings::fog() || pass_ != RenderPass::Scene) return 0;
    switch (RenderSettings::fogMode()) {
        // Before :: the name FogMode means the enum, because that lookup skips functions, even
        // inside the method of the same name.
        case FogMode::Linear: return 1;
        case FogMode::Exponential: return 2;
        case FogMode::ExponentialSquared: return 3;
    }
    return 0;
}

bool DrawContext::Sliced(const Material* m, const MaterialPropertyBlock& block) const {
    Vector4 normal;
    // A zero normal counts as not sliced, so a block holding zero turns off a slice set in the
    // material.
    return Lookup(sliceNormalId_, GL_FLOAT_VEC4, m, block, normal) &&
           (normal.x != 0 || normal.y != 0 || normal.z != 0);
}

void DrawContext::ApplyMaterial(const DrawItem& item) {
    ApplyProperties(*item.program, item.material, item.renderer->propertyBlock());
}

// Program p must already be current, since glUniform calls write to the current program. Every
// property is written on each call, so no value lingers from the previous draw.
void DrawContext::ApplyProperties(const ShaderProgram& p, const Material* m, const MaterialPropertyBlock& block) {
    for (const ShaderProgram::Property& prop : p.properties()) {
        if (prop.type == GL_SAMPLER_2D) {
            glActiveTexture(GL_TEXTURE0 + static_cast<GLenum>(prop.textureUnit));
            glBindTexture(GL_TEXTURE_2D, textures_.Get(LookupTexture(prop.id, m, block), frame_));
            continue;
        }
        Vector4 v;
        if (!Lookup(prop.id, prop.type, m, block, v)) v = DefaultValue(prop.id);
        SetUniform(prop.location, prop.type, v);
    }
}

int DrawContext::CullMode(const Material* m, const MaterialPropertyBlock& block) const {
    Vector4 v;
    // Adding 0.5 rounds to the nearest mode, so a stored 1.9999 still reads as 2 instead of being
    // cut to 1.
    return Lookup(cullId_, GL_FLOAT, m, block, v) ? static_cast<int>(v.x + 0.5f) : 2;
}

void DrawContext::ApplyCull(const DrawItem& item) { SetCull(CullMode(item.material, item.renderer->propertyBlock())); }

void DrawContext::SetCull(int mode) {
    // Repeated modes cost no GL call. This relies on culling being changed only through here
    // during a pass, or cullMode_ no longer matches GL.
    if (mode == cullMode_) return;
    cullMode_ = mode;
    if (mode == 0) {
        glDisable(GL_CULL_FACE);
    } else {
        glEnable(GL_CULL_FACE);
        glCullFace(mode == 1 ? GL_FRONT : GL_BACK);
    }
}

void DrawContext::SetModel(const ShaderProgram& p, const Matrix4x4& model) {
    const auto& b = p.builtins();
    if (b.model >= 0) glUniformMatrix4fv(b.model, 1, GL_FALSE, model.data());
    if (b.normalMatrix >= 0) {
        // The inverse transpose keeps normals at right angles to surfaces under uneven scale: a
        // scale of (2, 1, 1) gives (0.5, 1, 1). The mat3 drops the translation.
        const glm::mat3 n = glm::inverseTranspose(glm::mat3(model.m));
        glUniformMatrix3fv(b.normalMatrix, 1, GL_FALSE, &n[0][0]);
    }
}

Vector4 DrawContext::PropertyValue(const DrawItem& item, int id) const {
    Vector4 v;
    // Asked for as a vector, so a property stored only as a float is not found and the default is
    // returned.
    if (Lookup(id, GL_FLOAT_VEC4, item.material, item.renderer->propertyBlock(), v)) return v;
    return DefaultValue(id);
}

void DrawContext::DrawMesh(const GpuMesh& mesh, int submesh) {
    if (submesh < 0 || submesh >= static_cast<int>(mesh.submeshes.size())) return;
    const GpuMesh::Range& range = mesh.submeshes[static_cast<std::size_t>(submesh)];
    if (range.count == 0) return;
    glBindVertexArray(mesh.vao);
    // GL wants a byte offset into the index buffer: a range starting at index 36 begins at byte
    // 144.
    glDrawElements(GL_TRIANGLES, range.count, GL_UNSIGNED_INT,
                   reinterpret_cast<const void*>(static_cast<std::uintptr_t>(range.first) * sizeof(std::uint32_t)));
    ++stats_.drawCalls;
    stats_.triangles += range.count / 3;
}

void DrawContext::DrawWholeMesh(const GpuMesh& mesh) {
    if (mesh.submeshes.empty()) return;
    // Submeshes lie one after another in the index buffer.
    const GLsizei first = mesh.submeshes.front().first;
    // Runs from the first range's start to the last one's end: ranges (0, 36) and (36, 12) give 48
    // indices.
    const GLsizei count = mesh.submeshes.back().first + mesh.submeshes.back().count - first;
    if (count == 0) return;
    glBindVertexArray(mesh.vao);
    glDrawElements(GL_TRIANGLES, count, GL_UNSIGNED_INT,
                   reinterpret_cast<const void*>(static_cast<std::uintptr_t>(first) * sizeof(std::uint32_t)));
    ++stats_.drawCalls;
    stats_.triangles += count / 3;
}

float* DrawContext::StreamFloats(int vertices) {
    const std::size_t n = static_cast<std::size_t>(vertices) * kStreamFloatsPerVertex;
    // The buffer only grows, so a pointer from an earlier call may dangle after a larger request.
    // 100 vertices need 2000 floats.
    if (stream_.size() < n) stream_.resize(n);
    return stream_.data();
}

// The caller first fills the memory from StreamFloats, with room for at least this many vertices,
// as that much is read from stream_.
void DrawContext::DrawStream(GLenum mode, int vertices, int triangles) {
    if (vertices <= 0) return;
    glBindVertexArray(streamVao_);
    glBindBuffer(GL_ARRAY_BUFFER, streamVbo_);
    // Specifying the whole store anew lets the driver hand out fresh memory while earlier draws
    // still read the old contents.
    glBufferData(GL_ARRAY_BUFFER,
                 static_cast<GLsizeiptr>(static_cast<std::size_t>(vertices) * kStreamFloatsPerVertex * sizeof(float)),
                 stream_.data(), GL_STREAM_DRAW);
    glDrawArrays(mode, 0, vertices);
    ++stats_.drawCalls;
    // The caller supplies the count because it depends on the mode: 6 vertices are 2 triangles as
    // a list but 4 as a strip.
    stats_.triangles += triangles;
}

}  // namespace loom::gl
