// Light: the list of live lights.
#include "platform/render/Light.h"

#include "platform/data/Reflect.h"

namespace loom {

InstanceList<Light>& Light::Instances() {
    static InstanceList<Light> list;
    return list;
}

Light::Light() { Instances().Add(this, listed_); }

Light::~Light() { Instances().Remove(listed_); }

}  // namespace loom

LOOM_ENUM(loom::LightType, Directional, Point)

LOOM_COMPONENT(loom::Light) {
    using loom::Light;
    r.Field("lightType", &Light::type);  // "type" names the component in a data file
    r.Field("color", &Light::color);
    r.Field("intensity", &Light::intensity);
    r.Field("range", &Light::range);
}
