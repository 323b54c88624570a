// SkinnedMeshRenderer: CPU skinning for BakeMesh, and the bounds.
#include "platform/render/SkinnedMeshRenderer.h"

#include "platform/core/GameObject.h"
#include "platform/data/Reflect.h"
#include "platform/render/BoundsUtil.h"
#include "platform/render/Mesh.h"

namespace loom {

// Computes a skinned copy of the mesh on the CPU and gives the renderer's world bounds. Baking
// first builds one matrix per bone, then blends each vertex by up to four weights, and finally
// copies the uvs, colours and triangles unchanged. The bounds come from the mesh's stored box and
// the anchor transform, not from baked vertices.
void SkinnedMeshRenderer::BakeMesh(Mesh& out) const {
    // This runs before the source is read, so `out` must be a different mesh from sharedMesh.
    out.Clear();
    if (!sharedMesh) return;
    const Mesh& m = *sharedMesh;
    const auto& verts = m.vertices();
    const auto& norms = m.normals();
    const auto& weights = m.boneWeights();
    const auto& bind = m.bindposes();
    const Matrix4x4 worldToLocal = transform()->worldToLocalMatrix();
    const Matrix4x4 unskinned = Matrix4x4::identity();

    // Per bone: mesh space → (bind pose) bone space → world → this renderer's space.
    std::vector<Matrix4x4> skin(bones.size(), unskinned);
    for (std::size_t b = 0; b < bones.size(); ++b) {
        Transform* bone = bones[b].get();
        // Bones that are null or lack a bind pose keep the identity matrix set above.
        if (bone && b < bind.size()) skin[b] = worldToLocal * bone->localToWorldMatrix() * bind[b];
    }

    std::vector<Vector3> positions(verts.size()), normals(norms.size());
    for (std::size_t i = 0; i < verts.size(); ++i) {
        // Weights are used only when there is exactly one entry per vertex; otherwise, or with no
        // bones, the vertex is copied as it is.
        if (weights.size() != verts.size() || skin.empty()) {
            positions[i] = verts[i];
            if (i < norms.size()) normals[i] = norms[i];
            continue;
        }
        Vector3 p, n;
        float total = 0;
        for (int k = 0; k < 4; ++k) {
            const float w = weights[i].weight[k];
            const int b = weights[i].boneIndex[k];
            // An unused influence or an out-of-range bone index is skipped and adds nothing to
            // total.
            if (w <= 0 || b < 0 || static_cast<std::size_t>(b) >= skin.size()) continue;
            p += skin[static_cast<std::size_t>(b)].MultiplyPoint3x4(verts[i]) * w;
            if (i < norms.size()) n += skin[static_cast<std::size_t>(b)].MultiplyVector(norms[i]) * w;
            total += w;
        }
        // Dividing by total makes up for weights that don't sum to 1. With weights 0.5 and 0.25 on
        // x = 2 and x = 5, p is 2.25 and total 0.75, giving x = 3. Normals need only their
        // direction, so normalising replaces the division.
        positions[i] = total > 0 ? p / total : verts[i];
        if (i < norms.size()) normals[i] = total > 0 ? n.normalized() : norms[i];
    }
    out.setName(m.name() + " (Baked)");
    out.setVertices(std::move(positions));
    out.setNormals(std::move(normals));
    out.setUV(m.uv());
    out.setColors(m.colors());
    for (int s = 0; s < m.subMeshCount(); ++s) out.SetTriangles(m.GetTriangles(s), s);
}

Bounds SkinnedMeshRenderer::bounds() const {
    const Transform* anchor = rootBone ? rootBone.get() : transform();
    // Without a mesh the box has zero size and sits at the anchor.
    if (!sharedMesh) return Bounds(anchor->position(), Vector3::zero());
    return BoundsUtil::Transform(sharedMesh->bounds(), anchor->localToWorldMatrix());
}

}  // namespace loom

LOOM_COMPONENT(loom::SkinnedMeshRenderer) {
    r.Base<loom::Renderer>();
    r.Field("sharedMesh", &loom::SkinnedMeshRenderer::sharedMesh);
    r.Field("bones", &loom::SkinnedMeshRenderer::bones);
    r.Field("rootBone", &loom::SkinnedMeshRenderer::rootBone);
}
