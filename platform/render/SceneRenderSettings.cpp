// SceneRenderSettings: copying the scene's values into RenderSettings.
#include "platform/render/SceneRenderSettings.h"

namespace loom {

void SceneRenderSettings::Apply() const {
    RenderSettings::setFog(fog);
    RenderSettings::setFogColor(fogColor);
    RenderSettings::setFogMode(fogMode);
    RenderSettings::setFogStartDistance(fogStartDistance);
    RenderSettings::setFogEndDistance(fogEndDistance);
    RenderSettings::setFogDensity(fogDensity);
    RenderSettings::setSkybox(skybox);
    RenderSettings::setAmbientLight(ambientLight);
}

}  // namespace loom
