// Camera: where the scene is seen from. The camera looks along its transform's +z with +y up, in the
// left-handed world. Its matrices follow platform/math/Matrix4x4's clip convention: the view matrix is
// the inverse of the camera's pose (no axis flip), the projection maps view depth near..far to clip
// depth -1..1 (GL), so projectionMatrix() * worldToCameraMatrix() goes to GL shaders unchanged.
//
// Coordinates: screen points are pixels from the bottom-left corner of the screen (see Screen), with z
// the distance in front of the camera in world units; viewport points are 0..1 across the camera's own
// rectangle, z the same distance.
#pragma once

#include <cstdint>
#include <vector>

#include "platform/core/Component.h"
#include "platform/math/Color.h"
#include "platform/math/Matrix4x4.h"
#include "platform/math/Ray.h"
#include "platform/math/Rect.h"
#include "platform/render/InstanceList.h"

namespace loom {

enum class CameraClearFlags { Skybox, SolidColor, Depth, Nothing };

class Camera : public Component {
public:
    Camera();
    ~Camera() override;

    // The enabled camera tagged "MainCamera" in the active scene, else the first enabled camera there;
    // null when there is none.
    static Camera* main();
    // Every camera alive, in creation order (enabled or not, any scene).
    static const std::vector<Camera*>& All() { return Instances().items(); }

    // Width over height: set explicitly, or (by default) the camera's pixel rectangle's.
    float aspect() const;
    void setAspect(float a) { aspect_ = a; }
    void ResetAspect() { aspect_ = 0; }

    // The camera's rectangle on the screen, in pixels (rect × the screen size).
    Rect pixelRect() const;
    int pixelWidth() const;
    int pixelHeight() const;

    Matrix4x4 worldToCameraMatrix() const;
    Matrix4x4 cameraToWorldMatrix() const;
    Matrix4x4 projectionMatrix() const;
    // projectionMatrix() * worldToCameraMatrix(): world to clip space.
    Matrix4x4 viewProjectionMatrix() const { return projectionMatrix() * worldToCameraMatrix(); }

    Vector3 WorldToScreenPoint(Vector3 world) const;
    Vector3 ScreenToWorldPoint(Vector3 screen) const;
    Vector3 WorldToViewportPoint(Vector3 world) const;
    Vector3 ViewportToWorldPoint(Vector3 viewport) const;
    Vector3 ScreenToViewportPoint(Vector3 screen) const;
    Vector3 ViewportToScreenPoint(Vector3 viewport) const;
    // From the near plane through the point, away from the camera.
    Ray ScreenPointToRay(Vector3 screen) const;
    Ray ViewportPointToRay(Vector3 viewport) const;

    // Data fields. fieldOfView is vertical, in degrees; clip planes in world units.
    float fieldOfView = 60.0f;
    float nearClipPlane = 0.3f;
    float farClipPlane = 1000.0f;
    bool orthographic = false;
    float orthographicSize = 5.0f;  // half the view's height, in world units
    CameraClearFlags clearFlags = CameraClearFlags::Skybox;
    Color backgroundColor = {0.19f, 0.30f, 0.47f, 1.0f};
    // Cameras draw in order of depth, lowest first.
    float depth = 0.0f;
    // Layers this camera draws (and sees, for visibility).
    uint32_t cullingMask = 0xFFFFFFFFu;
    // Normalised viewport rectangle on the screen.
    Rect rect = {0, 0, 1, 1};

private:
    static InstanceList<Camera>& Instances();
    InstanceSlot listed_;
    // Clip-space depth of a point `distance` in front of the camera.
    float ClipDepth(float distance) const;

    float aspect_ = 0;  // 0: follow the pixel rectangle
};

}  // namespace loom
