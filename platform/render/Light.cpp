// Light: the list of live lights.
#include "platform/render/Light.h"

namespace loom {

InstanceList<Light>& Light::Instances() {
    static InstanceList<Light> list;
    return list;
}

Light::Light() { Instances().Add(this); }

Light::~Light() { Instances().Remove(this); }

}  // namespace loom
