// Camera: matrices and the conversions between world, viewport and screen points.
#include "platform/render/Camera.h"

#include <algorithm>

#include "platform/core/GameObject.h"
#include "platform/core/Scene.h"
#include "platform/data/Reflect.h"
#include "platform/input/Screen.h"

namespace loom {

namespace {
PerContext<InstanceList<Camera>> gCameras;  // each engine context's own
}  // namespace

InstanceList<Camera>& Camera::Instances() { return *gCameras; }

// Adding and removing both go through the camera's own context(), so the slot in listed_ is given
// back to the list it came from.
Camera::Camera() { gCameras.in(context()).Add(this, listed_); }

Camera::~Camera() { gCameras.in(context()).Remove(listed_); }

// One walk in creation order: a tagged camera ends it at once, while the first untagged candidate
// is kept as the fallback.
Camera* Camera::main() {
    const Scene* active = Scene::Active();
    Camera* first = nullptr;
    for (Camera* c : All()) {
        if (!c->gameObject() || !c->isActiveAndEnabled()) continue;
        // With no active scene this filter is off, and an enabled camera from any scene qualifies.
        if (active && c->scene() != active) continue;
        if (c->CompareTag(Tag::MainCamera())) return c;
        if (!first) first = c;
    }
    return first;
}

Rect Camera::pixelRect() const {
    const float w = static_cast<float>(Screen::width()), h = static_cast<float>(Screen::height());
    return {rect.x * w, rect.y * h, rect.width * w, rect.height * h};
}

// Rounds to the nearest pixel and never goes below 1: a width of 640.5 gives 641, an empty
// rectangle gives 1.
int Camera::pixelWidth() const { return std::max(1, static_cast<int>(pixelRect().width + 0.5f)); }
int Camera::pixelHeight() const { return std::max(1, static_cast<int>(pixelRect().height + 0.5f)); }

float Camera::aspect() const {
    // Zero or a negative override counts as unset.
    if (aspect_ > 0) return aspect_;
    const Rect r = pixelRect();
    return r.height > 0 ? r.width / r.height : 1.0f;
}

Matrix4x4 Camera::cameraToWorldMatrix() const {
    // Unit scale keeps the transform's own scale out of the view, so view.z stays a distance in
    // world units.
    return Matrix4x4::TRS(transform()->position(), transform()->rotation(), Vector3::one());
}

Matrix4x4 Camera::worldToCameraMatrix() const { return cameraToWorldMatrix().inverse(); }

Matrix4x4 Camera::projectionMatrix() const {
    if (orthographic) {
        // A size of 5 at aspect 2 spans -10..10 across and -5..5 up.
        const float h = orthographicSize, w = orthographicSize * aspect();
        return Matrix4x4::Ortho(-w, w, -h, h, nearClipPlane, farClipPlane);
    }
    return Matrix4x4::Perspective(fieldOfView, aspect(), nearClipPlane, farClipPlane);
}

// Projects a point on the view axis, which is enough because depth does not depend on x or y. The
// near plane gives -1 and the far plane 1.
float Camera::ClipDepth(float distance) const {
    const Vector4 clip = projectionMatrix() * Vector4(0, 0, distance, 1);
    return clip.w != 0 ? clip.z / clip.w : 0.0f;
}

Vector3 Camera::WorldToViewportPoint(Vector3 world) const {
    const Vector3 view = worldToCameraMatrix().MultiplyPoint3x4(world);
    const Vector4 clip = projectionMatrix() * Vector4(view.x, view.y, view.z, 1);
    const float w = clip.w != 0 ? clip.w : 1e-7f;
    return {(clip.x / w + 1) * 0.5f, (clip.y / w + 1) * 0.5f, view.z};
}

Vector3 Camera::ViewportToWorldPoint(Vector3 viewport) const {
    // Reverses WorldToViewportPoint: 0..1 becomes -1..1, and the distance in z becomes clip depth.
    const Vector4 ndc(viewport.x * 2 - 1, viewport.y * 2 - 1, ClipDepth(viewport.z), 1);
    const Vector4 world = viewProjectionMatrix().inverse() * ndc;
    // The inverse projection leaves a w other than 1, so dividing by it is what yields the world
    // position.
    return Vector3(world.x, world.y, world.z) / world.w;
}

Vector3 Camera::ScreenToViewportPoint(Vector3 screen) const {
    const Rect r = pixelRect();
    // For a rectangle starting at x 960 and 960 wide, screen x 1440 gives 0.5.
    return {(screen.x - r.x) / r.width, (screen.y - r.y) / r.height, screen.z};
}

Vector3 Camera::ViewportToScreenPoint(Vector3 viewport) const {
    const Rect r = pixelRect();
    return {r.x + viewport.x * r.width, r.y + viewport.y * r.height, viewport.z};
}

Vector3 Camera::WorldToScreenPoint(Vector3 world) const { return ViewportToScreenPoint(WorldToViewportPoint(world)); }

Vector3 Camera::ScreenToWorldPoint(Vector3 screen) const { return ViewportToWorldPoint(ScreenToViewportPoint(screen)); }

Ray Camera::ViewportPointToRay(Vector3 viewport) const {
    // Unprojecting at both clip planes serves perspective and orthographic alike; the ray starts
    // on the near plane, not at the camera's position.
    const Vector3 nearPoint = ViewportToWorldPoint({viewport.x, viewport.y, nearClipPlane});
    const Vector3 farPoint = ViewportToWorldPoint({viewport.x, viewport.y, farClipPlane});
    return Ray(nearPoint, farPoint - nearPoint);
}

Ray Camera::ScreenPointToRay(Vector3 screen) const { return ViewportPointToRay(ScreenToViewportPoint(screen)); }

}  // namespace loom

LOOM_ENUM(loom::CameraClearFlags, Skybox, SolidColor, Depth, Nothing)

LOOM_COMPONENT(loom::Camera) {
    using loom::Camera;
    // aspect_ has no entry in this list, so an aspect override is not among the reflected fields.
    r.Field("fieldOfView", &Camera::fieldOfView);
    r.Field("nearClipPlane", &Camera::nearClipPlane);
    r.Field("farClipPlane", &Camera::farClipPlane);
    r.Field("orthographic", &Camera::orthographic);
    r.Field("orthographicSize", &Camera::orthographicSize);
    r.Field("clearFlags", &Camera::clearFlags);
    r.Field("backgroundColor", &Camera::backgroundColor);
    r.Field("depth", &Camera::depth);
    r.Field("cullingMask", &Camera::cullingMask);
    r.Field("rect", &Camera::rect);
}
