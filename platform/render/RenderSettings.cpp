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
        // Without an active scene this test is skipped, so a directional light of any scene can be
        // the sun.
        if (active && l->scene() != active) continue;
        return l;
    }
    return nullptr;
}

Vector3 RenderSettings::sunDirection() {
    const Light* l = sun();
    return l ? l->transform()->forward() : s_->defaultSunDirection;
}

Color RenderSettings::sunColor() {
    const Light* l = sun();
    if (!l) return s_->defaultSunColor;
    Color c = l->color * l->intensity;
    // Intensity brightens red, green and blue only; alpha is put back from the light's own colour,
    // whatever the multiplication did to it.
    c.a = l->color.a;
    return c;
}

// This also drops the focus, the skybox and any default sun set earlier.
void RenderSettings::Reset() { *s_ = State(); }

}  // namespace loom
