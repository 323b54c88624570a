// VisibilitySystem: keeps each renderer's isVisible and sends the visibility callbacks. In the render
// phase of every frame it tests every active, enabled renderer of its scene against the view volume of
// every enabled camera of that scene that draws the renderer's layer; a renderer is visible when at
// least one camera sees its world bounds. When that changes, every enabled component on the renderer's
// object gets OnBecameVisible or OnBecameInvisible, once per change — after all renderers have been
// tested, so a callback that moves things affects the next frame, not this one.
//
// A renderer that is disabled (or whose object is inactive) takes no part: it reads as not visible and
// gets no callback; when it comes back it is seen afresh. Without a camera nothing is visible.
// Headless runs use the same system, so the callbacks come at the same frames with or without GL.
#pragma once

#include <vector>

#include "platform/core/EngineSystem.h"
#include "platform/render/Frustum.h"

namespace loom {

class Camera;
class GameObject;
class Renderer;
class Scene;

class VisibilitySystem final : public EngineSystem {
public:
    explicit VisibilitySystem(Scene& scene) : scene_(scene) {}

    void Render() override;

private:
    struct View {
        Frustum frustum;
        uint32_t mask;
    };
    struct Change {
        Renderer* renderer;
        bool visible;
    };

    void CollectViews();
    bool SeenByAny(const Renderer& r, const GameObject& go) const;
    static void Notify(const Change& c);

    Scene& scene_;
    // Reused every frame, so a steady frame allocates nothing.
    std::vector<View> views_;
    std::vector<Change> changes_;
};

}  // namespace loom
