// SceneRenderSettings: copying the scene's values into RenderSettings.
#include "platform/render/SceneRenderSettings.h"

#include "platform/data/Reflect.h"
#include "platform/render/Material.h"

namespace loom {

// Overwrites the current context's values through the setters; the default sun and the focus are
// not among them and keep what they held.
void SceneRenderSettings::Apply() const {
    RenderSettings::setFog(fog);
    RenderSettings::setFogColor(fogColor);
    RenderSettings::setFogMode(fogMode);
    RenderSettings::setFogStartDistance(fogStartDistance);
    RenderSettings::setFogEndDistance(fogEndDistance);
    RenderSettings::setFogDensity(fogDensity);
    // Only the pointer is kept, so the material has to outlive its use as the skybox.
    RenderSettings::setSkybox(skybox);
    RenderSettings::setAmbientLight(ambientLight);
    RenderSettings::setShadows(shadows);
    // The setter raises anything not above 1 to 1: a field of 0.5 is stored as 1, while 36 passes
    // unchanged.
    RenderSettings::setShadowDistance(shadowDistance);
}

}  // namespace loom

LOOM_ENUM(loom::FogMode, Linear, Exponential, ExponentialSquared)

LOOM_COMPONENT(loom::SceneRenderSettings) {
    using loom::SceneRenderSettings;
    // A field listed here reaches RenderSettings only through Apply, so a new setting needs a line
    // in both places.
    r.Field("fog", &SceneRenderSettings::fog);
    r.Field("fogColor", &SceneRenderSettings::fogColor);
    r.Field("fogMode", &SceneRenderSettings::fogMode);
    r.Field("fogStartDistance", &SceneRenderSettings::fogStartDistance);
    r.Field("fogEndDistance", &SceneRenderSettings::fogEndDistance);
    r.Field("fogDensity", &SceneRenderSettings::fogDensity);
    r.Field("skybox", &SceneRenderSettings::skybox);
    r.Field("ambientLight", &SceneRenderSettings::ambientLight);
    r.Field("shadows", &SceneRenderSettings::shadows);
    r.Field("shadowDistance", &SceneRenderSettings::shadowDistance);
}
