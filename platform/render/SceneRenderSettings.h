// SceneRenderSettings: a scene's starting fog, sky, ambient light and shadows, as data. Put one on any object of
// the scene file; on Awake it copies its fields into RenderSettings. The game changes RenderSettings
// directly afterwards (theme colours).
#pragma once

#include "platform/core/Component.h"
#include "platform/render/RenderSettings.h"

namespace loom {

class SceneRenderSettings : public Component {
public:
    void Awake() override { Apply(); }
    void Apply() const;

    // Data fields, named after the RenderSettings they set.
    bool fog = false;
    Color fogColor = {0.5f, 0.5f, 0.5f, 1.0f};
    FogMode fogMode = FogMode::Linear;
    float fogStartDistance = 0.0f;
    float fogEndDistance = 300.0f;
    float fogDensity = 0.01f;
    Material* skybox = nullptr;
    Color ambientLight = {0.21f, 0.23f, 0.26f, 1.0f};
    bool shadows = false;
    float shadowDistance = 36.0f;
};

}  // namespace loom
