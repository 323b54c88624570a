// VisibilitySystem: frustum tests and the callbacks on state changes.
#include "platform/render/VisibilitySystem.h"

#include "platform/core/GameObject.h"
#include "platform/core/Scene.h"
#include "platform/render/Camera.h"
#include "platform/render/Renderer.h"

namespace loom {

void VisibilitySystem::CollectViews() {
    views_.clear();
    for (Camera* c : Camera::All()) {
        if (!c->gameObject() || c->scene() != &scene_ || !c->isActiveAndEnabled()) continue;
        views_.push_back({Frustum::FromMatrix(c->viewProjectionMatrix()), c->cullingMask});
    }
}

bool VisibilitySystem::SeenByAny(const Renderer& r, const GameObject& go) const {
    const uint32_t layerBit = 1u << (static_cast<unsigned>(go.layer()) & 31u);
    bool boundsKnown = false;
    Bounds b;
    for (const View& v : views_) {
        if (!(v.mask & layerBit)) continue;
        if (!boundsKnown) {
            b = r.bounds();
            boundsKnown = true;
        }
        if (v.frustum.Intersects(b)) return true;
    }
    return false;
}

void VisibilitySystem::Notify(const Change& c) {
    GameObject* go = c.renderer->gameObject();
    // By index: a callback may add components to this object.
    for (std::size_t i = 0; i < go->components().size(); ++i) {
        Component* comp = go->components()[i].get();
        if (!comp->enabled()) continue;
        if (c.visible) comp->OnBecameVisible();
        else comp->OnBecameInvisible();
    }
}

void VisibilitySystem::Render() {
    CollectViews();
    changes_.clear();
    for (Renderer* r : Renderer::Enabled()) {
        const GameObject& go = *r->gameObject();
        if (go.scene() != &scene_) continue;
        const bool visible = SeenByAny(*r, go);
        if (visible == r->isVisible_) continue;
        r->isVisible_ = visible;
        changes_.push_back({r, visible});
    }
    // Destroys wait for the end of the frame, so every renderer listed here is still alive.
    for (const Change& c : changes_) Notify(c);
}

}  // namespace loom
