// Meshes: a MeshRenderer draws its MeshFilter's mesh, a SkinnedMeshRenderer its shared mesh posed by its
// bones; one draw per submesh that has a material slot.
#include <algorithm>
#include <array>

#include "platform/core/Transform.h"
#include "platform/render/Material.h"
#include "platform/render/Mesh.h"
#include "platform/render/MeshRenderer.h"
#include "platform/render/SkinnedMeshRenderer.h"
#include "platform/render/gl/BuiltinRendererKinds.h"
#include "platform/render/gl/DrawContext.h"

namespace loom::gl {

namespace {

// Submits plain and skinned meshes one submesh at a time and draws both through DrawMeshItem. The
// collect functions upload the mesh and decide whether its bones apply; that choice travels in the
// item's skinned flag, which also selects the shader variant. At draw time the flag leads to
// SetBones, and the renderer's own matrix is used when the bones do not apply.
void SubmitSlots(const Renderer& r, const GpuMesh& gpu, bool skinned, DrawContext& ctx) {
    const auto& mats = r.sharedMaterials;
    // The shorter list decides: three submeshes with two materials give two draws. An empty slot
    // within that range is skipped by Submit.
    const int slots = std::min(static_cast<int>(gpu.submeshes.size()), static_cast<int>(mats.size()));
    for (int s = 0; s < slots; ++s) ctx.Submit(r, mats[static_cast<std::size_t>(s)], &gpu, s, skinned);
}

bool CollectMesh(const Renderer& r, DrawContext& ctx) {
    const Mesh* m = static_cast<const MeshRenderer&>(r).mesh();
    const GpuMesh* gpu = m ? ctx.Upload(ctx.AtDistance(*m)) : nullptr;
    if (!gpu || r.sharedMaterials.empty()) return false;
    SubmitSlots(r, *gpu, false, ctx);
    return true;
}

bool CollectSkinned(const Renderer& r, DrawContext& ctx) {
    const auto& sr = static_cast<const SkinnedMeshRenderer&>(r);
    const GpuMesh* gpu = sr.sharedMesh ? ctx.Upload(ctx.AtDistance(*sr.sharedMesh)) : nullptr;
    if (!gpu || r.sharedMaterials.empty()) return false;
    SubmitSlots(r, *gpu, gpu->skinned && !sr.bones.empty(), ctx);
    return true;
}

// The bone matrices (bone to world times bind pose) into the program; false when it takes none, so the
// caller falls back to the renderer's own matrix.
bool SetBones(const ShaderProgram& p, const SkinnedMeshRenderer& sr) {
    std::array<float, ShaderLibrary::kMaxBones * 16> matrices;
    const auto& bind = sr.sharedMesh->bindposes();
    const Matrix4x4 fallback = sr.transform()->localToWorldMatrix();
    // Bones past kMaxBones are left out, which keeps the copy below within the fixed array.
    const int count = std::min(static_cast<int>(sr.bones.size()), ShaderLibrary::kMaxBones);
    for (int i = 0; i < count; ++i) {
        const Transform* bone = sr.bones[static_cast<std::size_t>(i)].get();
        // Read from the right, the bind pose takes a vertex from mesh space to bone space and the
        // bone then takes it to the world. A missing bone or bind pose uses the renderer's matrix,
        // so its vertices stay where the unposed mesh would be.
        const Matrix4x4 m = bone && i < static_cast<int>(bind.size())
                                ? bone->localToWorldMatrix() * bind[static_cast<std::size_t>(i)]
                                : fallback;
        // Matrices are packed end to end, 16 floats each, so bone 2 fills floats 32 to 47.
        std::copy(m.data(), m.data() + 16, matrices.begin() + i * 16);
    }
    if (p.builtins().bones < 0 || count == 0) return false;
    // Only the first count matrices are filled and sent; later array elements in the program keep
    // their earlier values.
    glUniformMatrix4fv(p.builtins().bones, count, GL_FALSE, matrices.data());
    return true;
}

void DrawMeshItem(const DrawItem& item, DrawContext& ctx) {
    // This has to come first, as the calls below set uniforms on the current program.
    ctx.UseProgram(item.program);
    ctx.ApplyMaterial(item);
    ctx.ApplyCull(item);
    // The cast is reached only for items marked skinned, and CollectSkinned alone marks them. Bone
    // matrices already lead to world space, so the model matrix is set only when they are not
    // used.
    if (!item.skinned || !SetBones(*item.program, static_cast<const SkinnedMeshRenderer&>(*item.renderer)))
        ctx.SetModel(*item.program, item.renderer->transform()->localToWorldMatrix());
    ctx.DrawMesh(*item.mesh, item.submesh);
}

// Whether every submesh of the renderer's mesh is drawn opaque, so its shape can cast in one draw.
bool CastsWhole(const Renderer& r, const GpuMesh& mesh) {
    if (r.sharedMaterials.size() < mesh.submeshes.size()) return false;
    for (std::size_t s = 0; s < mesh.submeshes.size(); ++s) {
        const Material* m = r.sharedMaterials[s];
        if (!m || m->transparent() || m->renderQueue() >= Material::kTransparentQueue) return false;
    }
    return true;
}

// The shape alone, both faces, into the shadow map (a cut dress casts whole: its shadow is soft anyway):
// a mesh drawn opaque in every slot casts in one draw at its first submesh (a skinned body is posed
// once, not once a material); a mesh with a shadow stand-in casts the stand-in's shape instead.
void DrawMeshDepth(const DrawItem& item, DrawContext& ctx) {
    ShaderProgram* p = ctx.shaders().Get("ShadowCaster", {item.skinned});
    if (!p) return;
    const GpuMesh* mesh = item.mesh;
    const bool whole = mesh->submeshes.size() > 1 && CastsWhole(*item.renderer, *mesh);
    if (whole && item.submesh != 0) return;
    if (!item.skinned) {
        const Mesh* own = static_cast<const MeshRenderer&>(*item.renderer).mesh();
        if (const Mesh* standIn = own ? own->shadowStandIn() : nullptr) {
            if (item.submesh != 0) return;
            mesh = ctx.Upload(*standIn);
            if (!mesh) return;
        }
    }
    ctx.UseProgram(p);
    if (!item.skinned || !SetBones(*p, static_cast<const SkinnedMeshRenderer&>(*item.renderer)))
        ctx.SetModel(*p, item.renderer->transform()->localToWorldMatrix());
    if (whole || mesh != item.mesh) ctx.DrawWholeMesh(*mesh);
    else ctx.DrawMesh(*mesh, item.submesh);
}

}  // namespace

const RendererKind& MeshRendererKind() {
    static const RendererKind kind{"MeshRenderer", RenderPass::Scene, &CollectMesh, &DrawMeshItem, &DrawMeshDepth};
    return kind;
}

const RendererKind& SkinnedMeshRendererKind() {
    static const RendererKind kind{"SkinnedMeshRenderer", RenderPass::Scene, &CollectSkinned, &DrawMeshItem,
                                   &DrawMeshDepth};
    return kind;
}

}  // namespace loom::gl
