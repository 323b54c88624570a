// MeshFilter: the shared mesh and the filter's own copy.
#include "platform/render/MeshFilter.h"

namespace loom {

Mesh* MeshFilter::mesh() {
    if (!mesh_ || mesh_ == instance_.get()) return mesh_;
    instance_ = std::make_unique<Mesh>(*mesh_);
    instance_->setName(mesh_->name() + " Instance");
    mesh_ = instance_.get();
    return mesh_;
}

}  // namespace loom
