// SkinnedMeshRenderer: draws a mesh bent by a skeleton. The game reads the mesh's own vertex positions
// (sharedMesh->vertices(), the unskinned pose in the renderer's local space) — that is what the dress
// marker searches — while BakeMesh gives the skinned pose for whoever needs it.
//
// bones[i] moves the vertices whose BoneWeight names index i; the mesh's bindposes[i] is that bone's
// world-to-local matrix in the bind pose (relative to the mesh). rootBone anchors the bounds.
#pragma once

#include <vector>

#include "platform/core/Ref.h"
#include "platform/core/Transform.h"
#include "platform/render/Renderer.h"

namespace loom {

class Mesh;

class SkinnedMeshRenderer : public Renderer {
public:
    // Writes the current skinned pose into `out` (positions and normals in this renderer's local space,
    // the mesh's uvs, colours and triangles). A mesh without weights or bindposes, or a missing bone,
    // leaves those vertices where the mesh has them.
    void BakeMesh(Mesh& out) const;

    // The mesh's box around the root bone (or this object when there is no root bone), in world space.
    Bounds bounds() const override;

    // Data fields: "sharedMesh", "bones", "rootBone".
    Mesh* sharedMesh = nullptr;
    std::vector<Ref<Transform>> bones;
    Ref<Transform> rootBone;
};

}  // namespace loom
