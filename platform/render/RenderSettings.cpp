// RenderSettings: finding the sun and resetting the defaults.
#include "platform/render/RenderSettings.h"

#include "platform/core/GameObject.h"
#include "platform/core/Scene.h"
#include "platform/render/Light.h"

namespace loom {

Light* RenderSettings::sun() {
    const Scene* active = Scene::Active();
    for (Light* l : Light::All()) {
        if (l->type != LightType::Directional || !l->gameObject() || !l->isActiveAndEnabled()) continue;
        if (active && l->scene() != active) continue;
        return l;
    }
    return nullptr;
}

Vector3 RenderSettings::sunDirection() {
    const Light* l = sun();
    return l ? l->transform()->forward() : defaultSunDirection_;
}

Color RenderSettings::sunColor() {
    const Light* l = sun();
    if (!l) return defaultSunColor_;
    Color c = l->color * l->intensity;
    c.a = l->color.a;
    return c;
}

void RenderSettings::Reset() {
    fog_ = false;
    fogColor_ = {0.5f, 0.5f, 0.5f, 1.0f};
    fogMode_ = FogMode::Linear;
    fogStart_ = 0.0f;
    fogEnd_ = 300.0f;
    fogDensity_ = 0.01f;
    skybox_ = nullptr;
    ambient_ = {0.21f, 0.23f, 0.26f, 1.0f};
    defaultSunDirection_ = Vector3(-0.32f, -0.77f, 0.55f).normalized();
    defaultSunColor_ = {1.0f, 0.96f, 0.84f, 1.0f};
    shadows_ = false;
    shadowDistance_ = 36.0f;
    focus_ = RenderFocus();
}

}  // namespace loom
