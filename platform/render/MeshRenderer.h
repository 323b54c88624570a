// MeshRenderer: draws the mesh of the MeshFilter on the same object with its material slots (slot i
// draws submesh i).
#pragma once

#include <cstdint>

#include "platform/core/Ref.h"
#include "platform/render/Renderer.h"

namespace loom {

class Mesh;
class MeshFilter;

class MeshRenderer : public Renderer {
public:
    // The filter's mesh, or null when the object has no filter or the filter no mesh.
    Mesh* mesh() const;
    // The mesh's box carried into world space (an empty box at the object's position without a mesh).
    // Drawing and visibility ask for it every frame, so the box is kept and worked out again only when
    // the object moved, the mesh changed or its box did.
    Bounds bounds() const override;

private:
    mutable Ref<MeshFilter> filter_;  // found on first use, looked up again once it is gone
    mutable const Mesh* boundsMesh_ = nullptr;
    mutable Bounds localBounds_, worldBounds_;
    mutable uint32_t boundsChange_ = 0;
    mutable bool boundsKnown_ = false;
};

}  // namespace loom
