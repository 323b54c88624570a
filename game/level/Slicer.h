// Slicer: feeds a slicing plane to the materials of another object every frame, for shaders that cut
// that object along the plane: "sliceCentre" is this object's world position, "sliceNormal" the reverse
// of its facing (both with w = 0). The materials are the other object's renderer-owned instances,
// collected once on the first frame, so the shared materials stay untouched.
#pragma once

#include <vector>

#include "platform/core/Component.h"
#include "platform/core/Ref.h"

namespace loom {
class GameObject;
class Material;
class Renderer;
}  // namespace loom

namespace loomline {

class Slicer : public loom::Component {
public:
    static inline const char* kCentreName = "sliceCentre";
    static inline const char* kNormalName = "sliceNormal";

    // Scene data: the object whose materials are sliced.
    loom::Ref<loom::GameObject> thisObje;

    // Renderer-owned instances, living as long as their renderers.
    std::vector<loom::Material*> materials;

    void Start() override;
    void Update() override;

    // Every material instance of every renderer on `otherObject` and its active descendants, renderers
    // in hierarchy order, each renderer's materials in slot order.
    void GetMaterials(loom::GameObject* otherObject);

private:
    // The renderer owning each material: a material whose renderer is gone is skipped.
    std::vector<loom::Ref<loom::Renderer>> owners_;
    bool collected_ = false;
    int centreId_ = -1;
    int normalId_ = -1;
};

}  // namespace loomline
