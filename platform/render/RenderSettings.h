// RenderSettings: the scene-wide look — fog, the skybox material, ambient light and the sun. The game
// colours the sky and the fog per level theme; the GL side reads everything here each frame. A
// SceneRenderSettings component in the scene file sets the starting values. Each engine context has its
// own.
#pragma once

#include "platform/core/EngineContext.h"
#include "platform/core/Ref.h"
#include "platform/core/Transform.h"
#include "platform/math/Color.h"
#include "platform/math/Vector3.h"

namespace loom {

class Light;
class Material;

enum class FogMode { Linear, Exponential, ExponentialSquared };

// What RenderSettings::setFocus keeps: the object, where it stands and how tall it is.
struct RenderFocus {
    Ref<Transform> root;
    Vector3 feet;
    float height = 0;
};

class RenderSettings {
public:
    static bool fog() { return s_->fog; }
    static void setFog(bool on) { s_->fog = on; }
    static Color fogColor() { return s_->fogColor; }
    static void setFogColor(Color c) { s_->fogColor = c; }
    static FogMode fogMode() { return s_->fogMode; }
    static void setFogMode(FogMode m) { s_->fogMode = m; }
    // Linear fog: none at start, full at end; distances from the camera in world units.
    static float fogStartDistance() { return s_->fogStart; }
    static void setFogStartDistance(float d) { s_->fogStart = d; }
    static float fogEndDistance() { return s_->fogEnd; }
    static void setFogEndDistance(float d) { s_->fogEnd = d; }
    static float fogDensity() { return s_->fogDensity; }
    static void setFogDensity(float d) { s_->fogDensity = d; }

    // The material the sky is drawn with (its "_TintColor" carries the theme); null for a plain clear.
    static Material* skybox() { return s_->skybox; }
    static void setSkybox(Material* m) { s_->skybox = m; }

    static Color ambientLight() { return s_->ambient; }
    static void setAmbientLight(Color c) { s_->ambient = c; }

    // The sun: the first enabled directional light of the active scene, or null.
    static Light* sun();
    // The direction the sunlight travels and its colour × intensity; without a sun light, the defaults
    // below.
    static Vector3 sunDirection();
    static Color sunColor();
    static void setDefaultSun(Vector3 direction, Color color) {
        s_->defaultSunDirection = direction.normalized();
        s_->defaultSunColor = color;
    }

    // Real-time shadows of the sun: opaque meshes cast into a depth map fitted to the first
    // `shadowDistance` world units the camera sees; lit surfaces receive them as their shadow tone.
    static bool shadows() { return s_->shadows; }
    static void setShadows(bool on) { s_->shadows = on; }
    static float shadowDistance() { return s_->shadowDistance; }
    static void setShadowDistance(float d) { s_->shadowDistance = d > 1.0f ? d : 1.0f; }

    // The one thing the picture must never hide (the game's character): `feet` is where it stands,
    // `height` how tall it is, `root` its object, whose own renderers are left alone. Opaque things
    // whose bounds cross the line from the camera to it are drawn screen-door see-through, and lit
    // ground just under its feet gets a soft contact shadow. Cleared when the root is gone.
    using Focus = RenderFocus;
    static const Focus& focus() { return s_->focus; }
    static bool hasFocus() { return s_->focus.root.get() != nullptr; }
    static void setFocus(Transform* root, Vector3 feet, float height) { s_->focus = {root, feet, height}; }
    static void clearFocus() { s_->focus = RenderFocus(); }

    // Back to the start-up values (tests, a new scene).
    static void Reset();

private:
    struct State {
        bool fog = false;
        Color fogColor = {0.5f, 0.5f, 0.5f, 1.0f};
        FogMode fogMode = FogMode::Linear;
        float fogStart = 0.0f, fogEnd = 300.0f, fogDensity = 0.01f;
        Material* skybox = nullptr;
        Color ambient = {0.21f, 0.23f, 0.26f, 1.0f};
        Vector3 defaultSunDirection = Vector3(-0.32f, -0.77f, 0.55f).normalized();
        Color defaultSunColor = {1.0f, 0.96f, 0.84f, 1.0f};
        bool shadows = false;
        float shadowDistance = 36.0f;
        Focus focus;
    };
    static inline PerContext<State> s_;  // each engine context has its own look
};

}  // namespace loom
