// MeshRenderer: the filter's mesh and its world bounds.
#include "platform/render/MeshRenderer.h"

#include "platform/core/GameObject.h"
#include "platform/data/Reflect.h"
#include "platform/render/BoundsUtil.h"
#include "platform/render/MeshFilter.h"

namespace loom {

// Finds the mesh through the object's MeshFilter and caches its world box. bounds() asks mesh() on
// every call, so a replaced sharedMesh is noticed without a notification. The box is then reused
// while the mesh pointer, the transform's change count and the local box all match the stored
// ones.
Mesh* MeshRenderer::mesh() const {
    const MeshFilter* filter = filter_.get();
    if (!filter) {
        filter = GetComponent<MeshFilter>();
        filter_ = const_cast<MeshFilter*>(filter);
    }
    return filter ? filter->sharedMesh : nullptr;
}

Bounds MeshRenderer::bounds() const {
    const Mesh* m = mesh();
    if (!m) return Bounds(transform()->position(), Vector3::zero());
    const Matrix4x4& world = transform()->localToWorldMatrix();
    const uint32_t change = transform()->changeCount();
    // The mesh's version() plays no part, so edits that leave its box equal keep the cached
    // result.
    if (boundsKnown_ && m == boundsMesh_ && change == boundsChange_ && m->bounds() == localBounds_) return worldBounds_;
    boundsMesh_ = m;
    boundsChange_ = change;
    localBounds_ = m->bounds();
    worldBounds_ = BoundsUtil::Transform(localBounds_, world);
    boundsKnown_ = true;
    return worldBounds_;
}

}  // namespace loom

LOOM_COMPONENT(loom::MeshRenderer) { r.Base<loom::Renderer>(); }
