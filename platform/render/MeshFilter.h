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
    // This filter's own copy of sharedMesh, made on first call and put in its place (null while there
    // is no mesh).
    Mesh* mesh();

    // Data field ("mesh" in data files, e.g. {"asset": "meshes/Cube"}).
    Mesh* sharedMesh = nullptr;

private:
    std::unique_ptr<Mesh> instance_;
};

}  // namespace loom
