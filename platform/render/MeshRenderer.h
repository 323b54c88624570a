// MeshRenderer: draws the mesh of the MeshFilter on the same object with its material slots (slot i
// draws submesh i).
#pragma once

#include "platform/render/Renderer.h"

namespace loom {

class Mesh;

class MeshRenderer : public Renderer {
public:
    // The filter's mesh, or null when the object has no filter or the filter no mesh.
    Mesh* mesh() const;
    // The mesh's box carried into world space (an empty box at the object's position without a mesh).
    Bounds bounds() const override;
};

}  // namespace loom
