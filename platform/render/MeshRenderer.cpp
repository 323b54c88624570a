// MeshRenderer: the filter's mesh and its world bounds.
#include "platform/render/MeshRenderer.h"

#include "platform/core/GameObject.h"
#include "platform/data/Reflect.h"
#include "platform/render/BoundsUtil.h"
#include "platform/render/MeshFilter.h"

namespace loom {

Mesh* MeshRenderer::mesh() const {
    const MeshFilter* filter = GetComponent<MeshFilter>();
    return filter ? filter->sharedMesh : nullptr;
}

Bounds MeshRenderer::bounds() const {
    const Mesh* m = mesh();
    if (!m) return Bounds(transform()->position(), Vector3::zero());
    return BoundsUtil::Transform(m->bounds(), transform()->localToWorldMatrix());
}

}  // namespace loom

LOOM_COMPONENT(loom::MeshRenderer) { r.Base<loom::Renderer>(); }
