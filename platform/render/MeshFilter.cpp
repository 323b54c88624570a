// MeshFilter: the shared mesh and the filter's own copy.
#include "platform/render/MeshFilter.h"

#include "platform/data/Reflect.h"

namespace loom {

Mesh* MeshFilter::mesh() {
    if (!sharedMesh || sharedMesh == instance_.get()) return sharedMesh;
    instance_ = std::make_unique<Mesh>(*sharedMesh);
    instance_->setName(sharedMesh->name() + " Instance");
    sharedMesh = instance_.get();
    return sharedMesh;
}

}  // namespace loom

LOOM_COMPONENT(loom::MeshFilter) { r.Field("mesh", &loom::MeshFilter::sharedMesh); }
