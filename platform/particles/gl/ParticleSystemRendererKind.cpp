// Particles: a ParticleSystemRenderer's live particles, as camera-facing quads (streamed) or, in mesh
// mode, one draw of its mesh per particle scaled by the particle's size. It lives with the particles
// and stands on the renderer (not the other way round), and registers itself when the program loads
// this module: programs link our modules whole (cmake/Loom.cmake).
#include "platform/core/Transform.h"
#include "platform/particles/ParticleSystem.h"
#include "platform/particles/ParticleSystemRenderer.h"
#include "platform/render/PropertyName.h"
#include "platform/render/gl/DrawContext.h"
#include "platform/render/gl/RendererKinds.h"

namespace loom::gl {

namespace {

bool CollectParticles(const Renderer& r, DrawContext& ctx) {
    const auto& pr = static_cast<const ParticleSystemRenderer&>(r);
    const ParticleSystem* ps = pr.system();
    if (!ps || ps->particleCount() == 0 || r.sharedMaterials.empty()) return false;
    const GpuMesh* mesh = nullptr;
    if (pr.renderMode == ParticleSystemRenderMode::Mesh && !(pr.mesh && (mesh = ctx.Upload(*pr.mesh)))) return false;
    ctx.Submit(r, r.sharedMaterials[0], mesh);
    return true;
}

Matrix4x4 ParticlesToWorld(const ParticleSystem& ps) {
    return ps.main.simulationSpace == ParticleSystemSimulationSpace::Local ? ps.transform()->localToWorldMatrix()
                                                                           : Matrix4x4::identity();
}

// Every particle a quad facing the camera (the camera's right and up), in the particle's colour.
void DrawBillboards(const DrawItem& item, DrawContext& ctx) {
    const ParticleSystem& ps = *static_cast<const ParticleSystemRenderer&>(*item.renderer).system();
    const PassView& view = ctx.view();
    const Matrix4x4 toWorld = ParticlesToWorld(ps);
    const auto particles = ps.particles();
    const int vertices = static_cast<int>(particles.size()) * 6;
    float* v = ctx.StreamFloats(vertices);
    const Vector2 corners[6] = {{-1, -1}, {-1, 1}, {1, 1}, {-1, -1}, {1, 1}, {1, -1}};
    const Vector3 normal = -view.forward;
    for (const Particle& p : particles) {
        const Vector3 centre = toWorld.MultiplyPoint3x4(p.position);
        const float half = p.size * 0.5f;
        for (const Vector2& c : corners) {
            const Vector3 q = centre + view.right * (c.x * half) + view.up * (c.y * half);
            v[0] = q.x, v[1] = q.y, v[2] = q.z;
            v[3] = normal.x, v[4] = normal.y, v[5] = normal.z;
            v[6] = c.x * 0.5f + 0.5f, v[7] = c.y * 0.5f + 0.5f;
            v[8] = p.color.r, v[9] = p.color.g, v[10] = p.color.b, v[11] = p.color.a;
            v += DrawContext::kStreamFloatsPerVertex;
        }
    }
    ctx.UseProgram(item.program);
    ctx.ApplyMaterial(item);
    ctx.SetCull(0);
    ctx.SetModel(*item.program, Matrix4x4::identity());
    ctx.DrawStream(GL_TRIANGLES, vertices, static_cast<int>(particles.size()) * 2);
}

// Mesh particles: the particle's colour goes to "_Color" (mesh shaders) and "_TintColor" (the particle
// shader), times the material's own.
void DrawParticleMeshes(const DrawItem& item, DrawContext& ctx) {
    static const int colorId = PropertyName::ToId("_Color"), tintId = PropertyName::ToId("_TintColor");
    const ParticleSystem& ps = *static_cast<const ParticleSystemRenderer&>(*item.renderer).system();
    const Matrix4x4 toWorld = ParticlesToWorld(ps);
    const ShaderProgram& p = *item.program;
    ctx.UseProgram(item.program);
    ctx.ApplyMaterial(item);
    ctx.ApplyCull(item);
    const Vector4 color = ctx.PropertyValue(item, colorId), tint = ctx.PropertyValue(item, tintId);
    for (const Particle& part : ps.particles()) {
        const Vector3 centre = toWorld.MultiplyPoint3x4(part.position);
        ctx.SetModel(p, Matrix4x4::TRS(centre, ps.transform()->rotation(), Vector3::one() * part.size));
        for (const ShaderProgram::Property& prop : p.properties())
            if (prop.id == colorId || prop.id == tintId) {
                const Vector4 base = prop.id == colorId ? color : tint;
                glUniform4f(prop.location, base.x * part.color.r, base.y * part.color.g, base.z * part.color.b,
                            base.w * part.color.a);
            }
        ctx.DrawMesh(*item.mesh, 0);
    }
}

void DrawParticles(const DrawItem& item, DrawContext& ctx) {
    if (item.mesh) DrawParticleMeshes(item, ctx);
    else DrawBillboards(item, ctx);
}

[[maybe_unused]] const bool kRegistered = (RendererKinds::Register<ParticleSystemRenderer>(
                                                {"ParticleSystemRenderer", RenderPass::Scene, &CollectParticles,
                                                 &DrawParticles}),
                                            true);

}  // namespace

}  // namespace loom::gl
