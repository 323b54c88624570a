// GameObject: components, activation.
#include "platform/core/GameObject.h"

#include "platform/core/Log.h"
#include "platform/core/Scene.h"

namespace loom {

// The Transform is wired by hand instead of through AddComponent: it is its own transform_, counts
// as awoken already, and is not passed to Scene::Adopt. components_ owns it as the first entry;
// transform_ only points to it.
GameObject::GameObject(Scene& scene, std::string name) : scene_(&scene), name_(std::move(name)) {
    transform_ = new Transform();
    transform_->gameObject_ = this;
    transform_->transform_ = transform_;
    transform_->type_ = &TypeOf<Transform>();
    transform_->awoken_ = true;
    components_.emplace_back(transform_);
}

GameObject::~GameObject() = default;

Component* GameObject::AddComponent(const ComponentType& type) {
    if (!type.create) {
        Log::Errorf("Cannot add component {} to {}: the type cannot be created", type.name, name_);
        return nullptr;
    }
    return AddComponent(type, type.create());
}

// Takes ownership of `c`. The back pointers and type are set before Adopt, so the scene receives a
// component already attached to its object.
Component* GameObject::AddComponent(const ComponentType& type, Component* c) {
    c->gameObject_ = this;
    c->transform_ = transform_;
    c->type_ = &type;
    components_.emplace_back(c);
    scene_->Adopt(c);
    return c;
}

bool GameObject::IsBeingDestroyed() const {
    for (const Transform* t = transform_; t; t = t->parent())
        if (t->gameObject()->destroyPending_) return true;
    return false;
}

void GameObject::SetActive(bool on) {
    if (activeSelf_ == on) return;
    activeSelf_ = on;
    // A root object has no parent to hold it back, so it counts as having an active one.
    Transform* p = transform_->parent();
    UpdateActiveInHierarchy(p ? p->gameObject()->activeInHierarchy_ : true);
}

// The scene is called only when the effective state flips: SetActive(true) under an inactive
// parent gives now = false, equal to the stored false, so only activeSelf_ changes.
void GameObject::UpdateActiveInHierarchy(bool parentActive) {
    bool now = activeSelf_ && parentActive;
    if (now == activeInHierarchy_) return;
    if (now) scene_->ActivateTree(this);
    else scene_->DeactivateTree(this);
}

GameObject* GameObject::Find(std::string_view name) {
    Scene* s = Scene::Active();
    return s ? s->Find(name) : nullptr;
}

}  // namespace loom
