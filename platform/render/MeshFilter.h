// MeshFilter: which mesh an object's MeshRenderer draws. sharedMesh is the asset (from the mesh library
// or a file), shared by every filter that names it; mesh() makes, on first call, a copy owned by this
// filter and puts it in place, so changes to it stay with this object.
#pragma once

#include <memory>

#include "platform/core/Component.h"
#include "platform/render/Mesh.h"

namespace loom {

class MeshFilter : public Component {
public:
    Mesh* sharedMesh() const { return mesh_; }
    void setSharedMesh(Mesh* m) { mesh_ = m; }
    // This filter's own copy (null while there is no mesh).
    Mesh* mesh();

    // Editor field "mesh": the shared mesh.
    Mesh* mesh_ = nullptr;

private:
    std::unique_ptr<Mesh> instance_;
};

}  // namespace loom
