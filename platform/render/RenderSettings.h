// RenderSettings: the scene-wide look — fog, the skybox material, ambient light and the sun. The game
// colours the sky and the fog per level theme; the GL side reads everything here each frame. A
// SceneRenderSettings component in the scene file sets the starting values.
#pragma once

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
    static bool fog() { return fog_; }
    static void setFog(bool on) { fog_ = on; }
    static Color fogColor() { return fogColor_; }
    static void setFogColor(Color c) { fogColor_ = c; }
    static FogMode fogMode() { return fogMode_; }
    static void setFogMode(FogMode m) { fogMode_ = m; }
    // Linear fog: none at start, full at end; distances from the camera in world units.
    static float fogStartDistance() { return fogStart_; }
    static void setFogStartDistance(float d) { fogStart_ = d; }
    static float fogEndDistance() { return fogEnd_; }
    static void setFogEndDistance(float d) { fogEnd_ = d; }
    static float fogDensity() { return fogDensity_; }
    static void setFogDensity(float d) { fogDensity_ = d; }

    // The material the sky is drawn with (its "_TintColor" carries the theme); null for a plain clear.
    static Material* skybox() { return skybox_; }
    static void setSkybox(Material* m) { skybox_ = m; }

    static Color ambientLight() { return ambient_; }
    static void setAmbientLight(Color c) { ambient_ = c; }

    // The sun: the first enabled directional light of the active scene, or null.
    static Light* sun();
    // The direction the sunlight travels and its colour × intensity; without a sun light, the defaults
    // below.
    static Vector3 sunDirection();
    static Color sunColor();
    static void setDefaultSun(Vector3 direction, Color color) {
        defaultSunDirection_ = direction.normalized();
        defaultSunColor_ = color;
    }

    // Real-time shadows of the sun: opaque meshes cast into a depth map fitted to the first
    // `shadowDistance` world units the camera sees; lit surfaces receive them as their shadow tone.
    static bool shadows() { return shadows_; }
    static void setShadows(bool on) { shadows_ = on; }
    static float shadowDistance() { return shadowDistance_; }
    static void setShadowDistance(float d) { shadowDistance_ = d > 1.0f ? d : 1.0f; }

    // The one thing the picture must never hide (the game's character): `feet` is where it stands,
    // `height` how tall it is, `root` its object, whose own renderers are left alone. Opaque things
    // whose bounds cross the line from the camera to it are drawn screen-door see-through, and lit
    // ground just under its feet gets a soft contact shadow. Cleared when the root is gone.
    using Focus = RenderFocus;
    static const Focus& focus() { return focus_; }
    static bool hasFocus() { return focus_.root.get() != nullptr; }
    static void setFocus(Transform* root, Vector3 feet, float height) { focus_ = {root, feet, height}; }
    static void clearFocus() { focus_ = RenderFocus(); }

    // Back to the start-up values (tests, a new scene).
    static void Reset();

private:
    static inline bool fog_ = false;
    static inline Color fogColor_ = {0.5f, 0.5f, 0.5f, 1.0f};
    static inline FogMode fogMode_ = FogMode::Linear;
    static inline float fogStart_ = 0.0f, fogEnd_ = 300.0f, fogDensity_ = 0.01f;
    static inline Material* skybox_ = nullptr;
    static inline Color ambient_ = {0.21f, 0.23f, 0.26f, 1.0f};
    static inline Vector3 defaultSunDirection_ = Vector3(-0.32f, -0.77f, 0.55f).normalized();
    static inline Color defaultSunColor_ = {1.0f, 0.96f, 0.84f, 1.0f};
    static inline bool shadows_ = false;
    static inline float shadowDistance_ = 36.0f;
    static inline Focus focus_;
};

}  // namespace loom
