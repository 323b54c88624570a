// Slicer: the plane, handed to the sliced object's materials every frame.
#include "game/level/Slicer.h"

#include "platform/core/GameObject.h"
#include "platform/data/Reflect.h"
#include "platform/render/Material.h"
#include "platform/render/PropertyName.h"
#include "platform/render/Renderer.h"

namespace loomline {

// Start looks up the two property ids before gathering the materials, and Update then sends the
// plane to them by id. The lists materials and owners_ are filled in step, so index i names a
// material and its renderer in both.
void Slicer::Start() {
    centreId_ = loom::PropertyName::ToId(kCentreName);
    normalId_ = loom::PropertyName::ToId(kNormalName);
    GetMaterials(thisObje.get());
}

void Slicer::GetMaterials(loom::GameObject* otherObject) {
    materials.clear();
    owners_.clear();
    // A null object leaves this false, so Update does nothing.
    collected_ = otherObject != nullptr;
    if (!otherObject) return;
    for (loom::Renderer* r : otherObject->GetComponentsInChildren<loom::Renderer>())
        for (loom::Material* m : r->materials())
            if (m) {
                materials.push_back(m);
                owners_.emplace_back(r);
            }
}

void Slicer::Update() {
    if (!collected_) return;
    const loom::Vector3 p = transform()->position();
    const loom::Vector3 n = -transform()->forward();
    for (std::size_t i = 0; i < materials.size(); ++i) {
        // Checked before the material pointer is used, because a material lives only as long as
        // its renderer.
        if (!owners_[i]) continue;
        loom::Material* m = materials[i];
        m->SetVector(centreId_, loom::Vector4(p.x, p.y, p.z, 0.0f));
        m->SetVector(normalId_, loom::Vector4(n.x, n.y, n.z, 0.0f));
    }
}

LOOM_COMPONENT(Slicer) { r.Field("thisObje", &Slicer::thisObje); }

}  // namespace loomline
