// Collecting, sorting and drawing the renderers a camera sees.
#include "platform/render/gl/SceneRenderer.h"

#include <algorithm>
#include <glm/gtc/matrix_inverse.hpp>

#include "platform/core/GameObject.h"
#include "platform/core/Scene.h"
#include "platform/render/Camera.h"
#include "platform/render/Frustum.h"
#include "platform/render/LineRenderer.h"
#include "platform/render/Material.h"
#include "platform/render/Mesh.h"
#include "platform/render/MeshRenderer.h"
#include "platform/render/PropertyName.h"
#include "platform/render/RenderSettings.h"
#include "platform/render/SkinnedMeshRenderer.h"
#include "platform/particles/ParticleSystem.h"
#include "platform/particles/ParticleSystemRenderer.h"

namespace loom::gl {

namespace {

constexpr int kLineFloatsPerVertex = 20;  // the MeshCache layout, so one VAO format serves both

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
    const PropertySheet* sheets[2] = {&block.properties(), m ? &m->properties() : nullptr};
    for (const PropertySheet* s : sheets) {
        if (!s) continue;
        if (type == GL_FLOAT) {
            if (const float* f = s->FindFloat(id)) { out = {*f, 0, 0, 0}; return true; }
        } else {
            if (const Color* c = s->FindColor(id)) { out = ToVector(*c); return true; }
            if (const Vector4* v = s->FindVector(id)) { out = *v; return true; }
        }
    }
    return false;
}

const Texture* LookupTexture(int id, const Material* m, const MaterialPropertyBlock& block) {
    if (Texture* const* t = block.properties().FindTexture(id)) return *t;
    if (m)
        if (Texture* const* t = m->properties().FindTexture(id)) return *t;
    return nullptr;
}

}  // namespace

SceneRenderer::SceneRenderer() {
    for (const Default& d : kDefaults) {
        const int id = PropertyName::ToId(d.name);
        if (static_cast<int>(defaults_.size()) <= id) defaults_.resize(static_cast<std::size_t>(id) + 1);
        defaults_[static_cast<std::size_t>(id)] = d.value;
    }
    cullId_ = PropertyName::ToId("_Cull");
    colorId_ = PropertyName::ToId("_Color");
    tintId_ = PropertyName::ToId("_TintColor");
    boneScratch_.resize(static_cast<std::size_t>(ShaderLibrary::kMaxBones) * 16);
}

SceneRenderer::~SceneRenderer() {
    if (lineVao_) glDeleteVertexArrays(1, &lineVao_);
    if (lineVbo_) glDeleteBuffers(1, &lineVbo_);
    if (skyVao_) glDeleteVertexArrays(1, &skyVao_);
}

bool SceneRenderer::Init(std::string& error) {
    if (!shaders_.BuildAll(error)) return false;
    glGenVertexArrays(1, &skyVao_);
    glGenVertexArrays(1, &lineVao_);
    glGenBuffers(1, &lineVbo_);
    glBindVertexArray(lineVao_);
    glBindBuffer(GL_ARRAY_BUFFER, lineVbo_);
    const GLsizei stride = kLineFloatsPerVertex * sizeof(float);
    const GLuint locs[] = {kAttrPosition, kAttrNormal, kAttrUV, kAttrColor};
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

Vector4 SceneRenderer::DefaultValue(int id) const {
    return id >= 0 && id < static_cast<int>(defaults_.size()) ? defaults_[static_cast<std::size_t>(id)] : Vector4();
}

void SceneRenderer::BeginFrame() {
    ++frame_;
    stats_ = {};
    if (frame_ % 60 == 0) {
        meshes_.Sweep(frame_);
        textures_.Sweep(frame_);
    }
}

void SceneRenderer::RenderCameras(const Scene& scene, int width, int height) {
    BeginFrame();
    // Cameras by depth; a handful at most, so a small insertion sort on a fixed array.
    const Camera* cams[8];
    int n = 0;
    for (const Camera* c : Camera::All()) {
        if (n == 8 || !c->gameObject() || c->scene() != &scene || !c->isActiveAndEnabled()) continue;
        int i = n++;
        while (i > 0 && cams[i - 1]->depth > c->depth) { cams[i] = cams[i - 1]; --i; }
        cams[i] = c;
    }
    if (n == 0) {
        const Color fog = RenderSettings::fogColor();
        glViewport(0, 0, width, height);
        glClearColor(fog.r, fog.g, fog.b, 1);
        glClear(GL_COLOR_BUFFER_BIT | GL_DEPTH_BUFFER_BIT);
        return;
    }
    for (int i = 0; i < n; ++i) RenderCamera(scene, *cams[i], width, height);
}

void SceneRenderer::Render(const Scene& scene, const Camera& camera, int width, int height) {
    BeginFrame();
    RenderCamera(scene, camera, width, height);
}

void SceneRenderer::RenderCamera(const Scene& scene, const Camera& camera, int width, int height) {
    const Rect r = camera.rect;
    const GLint x = static_cast<GLint>(r.x * width), y = static_cast<GLint>(r.y * height);
    const GLsizei w = std::max(1, static_cast<int>(r.width * width + 0.5f));
    const GLsizei h = std::max(1, static_cast<int>(r.height * height + 0.5f));
    glViewport(x, y, w, h);
    glEnable(GL_SCISSOR_TEST);
    glScissor(x, y, w, h);

    viewProj_ = camera.viewProjectionMatrix();
    const Transform* t = camera.transform();
    eye_ = t->position();
    camRight_ = t->right();
    camUp_ = t->up();
    eyeForward_ = t->forward();

    glDepthMask(GL_TRUE);
    glColorMask(GL_TRUE, GL_TRUE, GL_TRUE, GL_TRUE);
    GLbitfield clear = GL_DEPTH_BUFFER_BIT;
    if (camera.clearFlags == CameraClearFlags::Skybox || camera.clearFlags == CameraClearFlags::SolidColor) {
        const Color bg = camera.clearFlags == CameraClearFlags::Skybox && !RenderSettings::skybox()
                             ? RenderSettings::fogColor()
                             : camera.backgroundColor;
        glClearColor(bg.r, bg.g, bg.b, bg.a);
        clear |= GL_COLOR_BUFFER_BIT;
    }
    if (camera.clearFlags != CameraClearFlags::Nothing) glClear(clear);
    if (camera.clearFlags == CameraClearFlags::Skybox && RenderSettings::skybox()) DrawSky(camera);

    Collect(scene, camera);
    Sort();
    glEnable(GL_DEPTH_TEST);
    glDepthFunc(GL_LEQUAL);
    glFrontFace(GL_CW);
    cullMode_ = -1;
    current_ = nullptr;
    DrawItems(opaque_, false);
    DrawItems(transparent_, true);
    glDisable(GL_BLEND);
    glDepthMask(GL_TRUE);
    glDisable(GL_SCISSOR_TEST);
    glBindVertexArray(0);
}

void SceneRenderer::Collect(const Scene& scene, const Camera& camera) {
    opaque_.clear();
    transparent_.clear();
    const Frustum frustum = Frustum::FromMatrix(viewProj_);
    for (const Renderer* r : Renderer::All()) {
        if (!r->gameObject() || r->scene() != &scene || !r->isActiveAndEnabled()) continue;
        const int layer = r->gameObject()->layer();
        if (layer >= 0 && layer < 32 && !(camera.cullingMask & (1u << layer))) continue;
        if (!frustum.Intersects(r->bounds())) {
            ++stats_.culled;
            continue;
        }
        CollectRenderer(*r, eye_);
    }
}

void SceneRenderer::CollectRenderer(const Renderer& r, Vector3 eye) {
    const auto& mats = r.sharedMaterials;
    if (mats.empty()) return;
    const float dist = (r.bounds().center - eye).sqrMagnitude();
    const GpuMesh* gpu = nullptr;
    Kind kind = Kind::Mesh;
    int submeshes = 1;
    bool skinned = false;
    if (const auto* mr = dynamic_cast<const MeshRenderer*>(&r)) {
        const Mesh* m = mr->mesh();
        if (!m || !(gpu = meshes_.Get(*m, frame_))) return;
        submeshes = static_cast<int>(gpu->submeshes.size());
    } else if (const auto* sr = dynamic_cast<const SkinnedMeshRenderer*>(&r)) {
        const Mesh* m = sr->sharedMesh;
        if (!m || !(gpu = meshes_.Get(*m, frame_))) return;
        submeshes = static_cast<int>(gpu->submeshes.size());
        skinned = gpu->skinned && !sr->bones.empty();
    } else if (const auto* lr = dynamic_cast<const LineRenderer*>(&r)) {
        if (lr->positionCount() < 2) return;
        kind = Kind::Line;
    } else if (const auto* pr = dynamic_cast<const ParticleSystemRenderer*>(&r)) {
        const ParticleSystem* ps = pr->system();
        if (!ps || ps->particleCount() == 0) return;
        kind = Kind::Particles;
        if (pr->renderMode == ParticleSystemRenderMode::Mesh) {
            if (!pr->mesh || !(gpu = meshes_.Get(*pr->mesh, frame_))) return;
            kind = Kind::ParticleMeshes;
        }
    } else {
        return;
    }
    ++stats_.drawn;
    const int slots = kind == Kind::Mesh ? std::min(submeshes, static_cast<int>(mats.size())) : 1;
    for (int s = 0; s < slots; ++s) {
        const Material* mat = mats[static_cast<std::size_t>(s)];
        if (!mat) continue;
        ShaderProgram* program = shaders_.Get(mat->shader(), skinned);
        if (!program) continue;
        auto& list = mat->renderQueue() >= Material::kTransparentQueue || mat->transparent() ? transparent_ : opaque_;
        list.push_back({&r, mat, program, gpu, s, mat->renderQueue(), static_cast<int>(list.size()), dist, kind, skinned});
    }
}

void SceneRenderer::Sort() {
    std::sort(opaque_.begin(), opaque_.end(), [](const DrawItem& a, const DrawItem& b) {
        if (a.queue != b.queue) return a.queue < b.queue;
        if (a.renderer->sortingOrder != b.renderer->sortingOrder)
            return a.renderer->sortingOrder < b.renderer->sortingOrder;
        if (a.program != b.program) return a.program < b.program;
        if (a.distance != b.distance) return a.distance < b.distance;  // front to back: hidden pixels fail early
        return a.order < b.order;
    });
    // Ties go by collection order (not stable_sort, which would allocate every frame).
    std::sort(transparent_.begin(), transparent_.end(), [](const DrawItem& a, const DrawItem& b) {
        if (a.queue != b.queue) return a.queue < b.queue;
        if (a.renderer->sortingOrder != b.renderer->sortingOrder)
            return a.renderer->sortingOrder < b.renderer->sortingOrder;
        if (a.distance != b.distance) return a.distance > b.distance;  // back to front, so blending stacks
        return a.order < b.order;
    });
}

void SceneRenderer::DrawSky(const Camera& camera) {
    const Material* sky = RenderSettings::skybox();
    ShaderProgram* p = shaders_.Get("Skybox");
    if (!p) return;
    UseProgram(p);
    // The sky ignores the camera's position: only its rotation and lens matter.
    const Matrix4x4 rotOnly = camera.projectionMatrix() *
                              Matrix4x4::Rotate(Quaternion::Inverse(camera.transform()->rotation()));
    if (p->builtins().invViewProj >= 0)
        glUniformMatrix4fv(p->builtins().invViewProj, 1, GL_FALSE, rotOnly.inverse().data());
    static const MaterialPropertyBlock kNoBlock;
    ApplyProperties(*p, sky, kNoBlock);
    glDisable(GL_DEPTH_TEST);
    glDepthMask(GL_FALSE);
    glDisable(GL_CULL_FACE);
    glDisable(GL_BLEND);
    glBindVertexArray(skyVao_);
    glDrawArrays(GL_TRIANGLES, 0, 3);
    ++stats_.drawCalls;
    ++stats_.triangles;
    glDepthMask(GL_TRUE);
    current_ = nullptr;
}

void SceneRenderer::UseProgram(ShaderProgram* p) {
    if (p == current_) return;
    current_ = p;
    p->Use();
    const auto& b = p->builtins();
    if (b.viewProj >= 0) glUniformMatrix4fv(b.viewProj, 1, GL_FALSE, viewProj_.data());
    if (b.cameraPos >= 0) glUniform3f(b.cameraPos, eye_.x, eye_.y, eye_.z);
    if (b.cameraRight >= 0) glUniform3f(b.cameraRight, camRight_.x, camRight_.y, camRight_.z);
    if (b.cameraUp >= 0) glUniform3f(b.cameraUp, camUp_.x, camUp_.y, camUp_.z);
    if (b.lightDir >= 0) {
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
    if (b.fogParams >= 0) {
        float mode = 0;
        if (RenderSettings::fog()) {
            switch (RenderSettings::fogMode()) {
                case FogMode::Linear: mode = 1; break;
                case FogMode::Exponential: mode = 2; break;
                case FogMode::ExponentialSquared: mode = 3; break;
            }
        }
        glUniform4f(b.fogParams, RenderSettings::fogStartDistance(), RenderSettings::fogEndDistance(), mode,
                    RenderSettings::fogDensity());
    }
}

void SceneRenderer::ApplyProperties(const ShaderProgram& p, const Material* m, const MaterialPropertyBlock& block) {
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

void SceneRenderer::ApplyCull(const Material* m, const MaterialPropertyBlock& block) {
    Vector4 v;
    const int mode = Lookup(cullId_, GL_FLOAT, m, block, v) ? static_cast<int>(v.x + 0.5f) : 2;
    if (mode == cullMode_) return;
    cullMode_ = mode;
    if (mode == 0) {
        glDisable(GL_CULL_FACE);
    } else {
        glEnable(GL_CULL_FACE);
        glCullFace(mode == 1 ? GL_FRONT : GL_BACK);
    }
}

void SceneRenderer::SetModel(const ShaderProgram& p, const Matrix4x4& model) {
    const auto& b = p.builtins();
    if (b.model >= 0) glUniformMatrix4fv(b.model, 1, GL_FALSE, model.data());
    if (b.normalMatrix >= 0) {
        const glm::mat3 n = glm::inverseTranspose(glm::mat3(model.m));
        glUniformMatrix3fv(b.normalMatrix, 1, GL_FALSE, &n[0][0]);
    }
}

bool SceneRenderer::SetBones(const ShaderProgram& p, const Renderer& r) {
    const auto& sr = static_cast<const SkinnedMeshRenderer&>(r);
    const Mesh* mesh = sr.sharedMesh;
    const auto& bind = mesh->bindposes();
    const Matrix4x4 fallback = r.transform()->localToWorldMatrix();
    const int count = std::min(static_cast<int>(sr.bones.size()), ShaderLibrary::kMaxBones);
    for (int i = 0; i < count; ++i) {
        const Transform* bone = sr.bones[static_cast<std::size_t>(i)].get();
        const Matrix4x4 m = bone && i < static_cast<int>(bind.size())
                                ? bone->localToWorldMatrix() * bind[static_cast<std::size_t>(i)]
                                : fallback;
        std::copy(m.data(), m.data() + 16, boneScratch_.begin() + i * 16);
    }
    if (p.builtins().bones < 0 || count == 0) return false;
    glUniformMatrix4fv(p.builtins().bones, count, GL_FALSE, boneScratch_.data());
    return true;
}

void SceneRenderer::DrawItems(const std::vector<DrawItem>& items, bool transparent) {
    if (transparent) {
        glEnable(GL_BLEND);
        glBlendFuncSeparate(GL_SRC_ALPHA, GL_ONE_MINUS_SRC_ALPHA, GL_ONE, GL_ONE_MINUS_SRC_ALPHA);
        glDepthMask(GL_FALSE);
    } else {
        glDisable(GL_BLEND);
        glDepthMask(GL_TRUE);
    }
    for (const DrawItem& item : items) {
        switch (item.kind) {
            case Kind::Mesh: Draw(item); break;
            case Kind::Line: DrawLine(item); break;
            case Kind::Particles: DrawBillboards(item); break;
            case Kind::ParticleMeshes: DrawParticleMeshes(item); break;
        }
    }
}

void SceneRenderer::Draw(const DrawItem& item) {
    const GpuMesh::Range& range = item.mesh->submeshes[static_cast<std::size_t>(item.submesh)];
    if (range.count == 0) return;
    UseProgram(item.program);
    const MaterialPropertyBlock& block = item.renderer->propertyBlock();
    ApplyProperties(*item.program, item.material, block);
    ApplyCull(item.material, block);
    if (!item.skinned || !SetBones(*item.program, *item.renderer))
        SetModel(*item.program, item.renderer->transform()->localToWorldMatrix());
    glBindVertexArray(item.mesh->vao);
    glDrawElements(GL_TRIANGLES, range.count, GL_UNSIGNED_INT,
                   reinterpret_cast<const void*>(static_cast<std::uintptr_t>(range.first) * sizeof(std::uint32_t)));
    ++stats_.drawCalls;
    stats_.triangles += range.count / 3;
}

// A strip two vertices wide at every point, turned about the line to face the camera.
void SceneRenderer::DrawLine(const DrawItem& item) {
    const auto& line = static_cast<const LineRenderer&>(*item.renderer);
    const int n = line.positionCount();
    const Matrix4x4 toWorld = line.useWorldSpace ? Matrix4x4::identity() : line.transform()->localToWorldMatrix();
    lineScratch_.resize(static_cast<std::size_t>(n + (line.loop ? 1 : 0)) * 2 * kLineFloatsPerVertex);
    auto world = [&](int i) { return toWorld.MultiplyPoint3x4(line.GetPosition(((i % n) + n) % n)); };
    const int points = n + (line.loop ? 1 : 0);
    for (int i = 0; i < points; ++i) {
        const Vector3 p = world(i);
        const Vector3 prev = line.loop || i > 0 ? world(i - 1) : p;
        const Vector3 next = line.loop || i < n - 1 ? world(i + 1) : p;
        const Vector3 toCam = (eye_ - p).normalized();
        Vector3 side = Vector3::Cross(next - prev, toCam).normalized();
        if (side.sqrMagnitude() == 0) side = camRight_;
        const float half = line.WidthAt(i % n) * 0.5f;
        const Color c = line.ColorAt(i % n);
        const float u = points > 1 ? static_cast<float>(i) / static_cast<float>(points - 1) : 0;
        for (int k = 0; k < 2; ++k) {
            const Vector3 q = p + side * (k == 0 ? -half : half);
            float* o = &lineScratch_[static_cast<std::size_t>(i * 2 + k) * kLineFloatsPerVertex];
            o[0] = q.x, o[1] = q.y, o[2] = q.z;
            o[3] = toCam.x, o[4] = toCam.y, o[5] = toCam.z;
            o[6] = u, o[7] = static_cast<float>(k);
            o[8] = c.r, o[9] = c.g, o[10] = c.b, o[11] = c.a;
        }
    }
    UseProgram(item.program);
    const MaterialPropertyBlock& block = item.renderer->propertyBlock();
    ApplyProperties(*item.program, item.material, block);
    glDisable(GL_CULL_FACE);
    cullMode_ = 0;
    SetModel(*item.program, Matrix4x4::identity());
    glBindVertexArray(lineVao_);
    glBindBuffer(GL_ARRAY_BUFFER, lineVbo_);
    glBufferData(GL_ARRAY_BUFFER, static_cast<GLsizeiptr>(lineScratch_.size() * sizeof(float)), lineScratch_.data(),
                 GL_STREAM_DRAW);
    glDrawArrays(GL_TRIANGLE_STRIP, 0, points * 2);
    ++stats_.drawCalls;
    stats_.triangles += points * 2 - 2;
}

// Every particle a quad facing the camera (the camera's right and up), in the particle's colour.
void SceneRenderer::DrawBillboards(const DrawItem& item) {
    const auto& pr = static_cast<const ParticleSystemRenderer&>(*item.renderer);
    const ParticleSystem& ps = *pr.system();
    const bool local = ps.main.simulationSpace == ParticleSystemSimulationSpace::Local;
    const Matrix4x4 toWorld = local ? ps.transform()->localToWorldMatrix() : Matrix4x4::identity();
    const auto particles = ps.particles();
    lineScratch_.resize(particles.size() * 6 * kLineFloatsPerVertex);
    const Vector2 corners[6] = {{-1, -1}, {-1, 1}, {1, 1}, {-1, -1}, {1, 1}, {1, -1}};
    const Vector3 normal = -eyeForward_;
    std::size_t o = 0;
    for (const Particle& p : particles) {
        const Vector3 centre = toWorld.MultiplyPoint3x4(p.position);
        const float half = p.size * 0.5f;
        for (const Vector2& c : corners) {
            const Vector3 q = centre + camRight_ * (c.x * half) + camUp_ * (c.y * half);
            float* v = &lineScratch_[o];
            v[0] = q.x, v[1] = q.y, v[2] = q.z;
            v[3] = normal.x, v[4] = normal.y, v[5] = normal.z;
            v[6] = c.x * 0.5f + 0.5f, v[7] = c.y * 0.5f + 0.5f;
            v[8] = p.color.r, v[9] = p.color.g, v[10] = p.color.b, v[11] = p.color.a;
            o += kLineFloatsPerVertex;
        }
    }
    UseProgram(item.program);
    ApplyProperties(*item.program, item.material, item.renderer->propertyBlock());
    glDisable(GL_CULL_FACE);
    cullMode_ = 0;
    SetModel(*item.program, Matrix4x4::identity());
    glBindVertexArray(lineVao_);
    glBindBuffer(GL_ARRAY_BUFFER, lineVbo_);
    glBufferData(GL_ARRAY_BUFFER, static_cast<GLsizeiptr>(o * sizeof(float)), lineScratch_.data(), GL_STREAM_DRAW);
    glDrawArrays(GL_TRIANGLES, 0, static_cast<GLsizei>(particles.size() * 6));
    ++stats_.drawCalls;
    stats_.triangles += static_cast<int>(particles.size() * 2);
}

// Mesh particles: one draw of the renderer's mesh per particle, scaled by its size. The particle's
// colour goes to "_Color" (mesh shaders) and "_TintColor" (the particle shader).
void SceneRenderer::DrawParticleMeshes(const DrawItem& item) {
    const auto& pr = static_cast<const ParticleSystemRenderer&>(*item.renderer);
    const ParticleSystem& ps = *pr.system();
    const bool local = ps.main.simulationSpace == ParticleSystemSimulationSpace::Local;
    const Matrix4x4 toWorld = local ? ps.transform()->localToWorldMatrix() : Matrix4x4::identity();
    const GpuMesh::Range& range = item.mesh->submeshes.empty() ? GpuMesh::Range{} : item.mesh->submeshes[0];
    if (range.count == 0) return;
    UseProgram(item.program);
    ApplyProperties(*item.program, item.material, item.renderer->propertyBlock());
    ApplyCull(item.material, item.renderer->propertyBlock());
    glBindVertexArray(item.mesh->vao);
    const ShaderProgram& p = *item.program;
    for (const Particle& part : ps.particles()) {
        const Vector3 centre = toWorld.MultiplyPoint3x4(part.position);
        SetModel(p, Matrix4x4::TRS(centre, ps.transform()->rotation(), Vector3::one() * part.size));
        for (const ShaderProgram::Property& prop : p.properties())
            if (prop.id == colorId_ || prop.id == tintId_) {
                const Vector4 base = prop.id == colorId_ ? ColorOf(item, colorId_) : ColorOf(item, tintId_);
                glUniform4f(prop.location, base.x * part.color.r, base.y * part.color.g, base.z * part.color.b,
                            base.w * part.color.a);
            }
        glDrawElements(GL_TRIANGLES, range.count, GL_UNSIGNED_INT,
                       reinterpret_cast<const void*>(static_cast<std::uintptr_t>(range.first) * sizeof(std::uint32_t)));
        ++stats_.drawCalls;
        stats_.triangles += range.count / 3;
    }
}

Vector4 SceneRenderer::ColorOf(const DrawItem& item, int id) const {
    Vector4 v;
    if (Lookup(id, GL_FLOAT_VEC4, item.material, item.renderer->propertyBlock(), v)) return v;
    return DefaultValue(id);
}

}  // namespace loom::gl
