// Light: the list of live lights.
#include "platform/render/Light.h"

#include "platform/data/Reflect.h"

namespace loom {

namespace {
PerContext<InstanceList<Light>> gLights;  // each engine context's own
}  // namespace

InstanceList<Light>& Light::Instances() { return *gLights; }

Light::Light() { gLights.in(context()).Add(this, listed_); }

Light::~Light() { gLights.in(context()).Remove(listed_); }

}  // namespace loom

LOOM_ENUM(loom::LightType, Directional, Point)

LOOM_COMPONENT(loom::Light) {
    using loom::Light;
    r.Field("lightType", &Light::type);  // "type" names the component in a data file
    r.Field("color", &Light::color);
    r.Field("intensity", &Light::intensity);
    r.Field("range", &Light::range);
}
