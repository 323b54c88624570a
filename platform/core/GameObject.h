// GameObject: a named object in a scene, with a tag, a layer, an active flag, always a Transform, and
// components kept in the order they were added. Objects are created by their Scene (stable addresses)
// and destroyed at the end of the frame by Scene::Destroy.
#pragma once

#include <memory>
#include <string>
#include <string_view>
#include <type_traits>
#include <typeinfo>
#include <vector>

#include "platform/core/Component.h"
#include "platform/core/Object.h"
#include "platform/core/Ref.h"
#include "platform/core/Tag.h"
#include "platform/core/Transform.h"

namespace loom {

class Scene;

class GameObject final : public Object {
public:
    GameObject(Scene& scene, std::string name);
    ~GameObject() override;

    const std::string& name() const { return name_; }
    void setName(std::string n) { name_ = std::move(n); }
    Tag tag() const { return tag_; }
    void setTag(Tag t) { tag_ = t; }
    bool CompareTag(Tag t) const { return tag_ == t; }
    int layer() const { return layer_; }
    void setLayer(int l) { layer_ = l; }

    bool activeSelf() const { return activeSelf_; }
    bool activeInHierarchy() const { return activeInHierarchy_; }
    void SetActive(bool on);

    Transform* transform() const { return transform_; }
    Scene* scene() const { return scene_; }

    // True when this object or one of its ancestors is to be destroyed at the end of this frame. Until
    // then it lives and still hears events; a component uses this to stay out of work that is meant for
    // the objects that outlive the frame (a level being cleared while the next one is built).
    bool IsBeingDestroyed() const;

    template <typename T> T* AddComponent() {
        static_assert(std::is_base_of_v<Component, T>);
        return static_cast<T*>(AddComponent(TypeOf<T>(), new T()));
    }
    // Adds a component of a registered type by its descriptor (data loader).
    Component* AddComponent(const ComponentType& type);

    template <typename T> T* GetComponent() const {
        for (const auto& c : components_)
            if (auto* t = As<T>(c.get()); t && !c->dead_) return t;
        return nullptr;
    }
    template <typename T> void GetComponents(std::vector<T*>& out) const {
        for (const auto& c : components_)
            if (auto* t = As<T>(c.get()); t && !c->dead_) out.push_back(t);
    }
    template <typename T> T* GetComponentInChildren(bool includeInactive = false) const {
        if (!includeInactive && !activeInHierarchy_) return nullptr;
        if (T* t = GetComponent<T>()) return t;
        for (Transform* child : transform_->children())
            if (T* t = child->gameObject()->GetComponentInChildren<T>(includeInactive)) return t;
        return nullptr;
    }
    template <typename T> void GetComponentsInChildren(std::vector<T*>& out, bool includeInactive = false) const {
        if (!includeInactive && !activeInHierarchy_) return;
        GetComponents(out);
        for (Transform* child : transform_->children())
            child->gameObject()->GetComponentsInChildren(out, includeInactive);
    }
    template <typename T> std::vector<T*> GetComponentsInChildren(bool includeInactive = false) const {
        std::vector<T*> out;
        GetComponentsInChildren(out, includeInactive);
        return out;
    }
    template <typename T> T* GetComponentInParent() const {
        for (const Transform* t = transform_; t; t = t->parent())
            if (T* c = t->gameObject()->GetComponent<T>()) return c;
        return nullptr;
    }

    const std::vector<std::unique_ptr<Component>>& components() const { return components_; }

    // The object Scene::Instantiate cloned this one from (for an object inside a clone, the one its
    // original was cloned from), or null: how a template instance is written back as an instance.
    GameObject* clonedFrom() const { return clonedFrom_.get(); }

    // The first active object with this name in the active scene, at any depth.
    static GameObject* Find(std::string_view name);

private:
    friend class Scene;

    // `c` as a T, or null. A final class is matched by its exact type: a dynamic_cast that fails walks
    // every base of the component and compares type names on the way, and lookups that run every frame
    // (the interface's pieces) fail on most components of an object.
    template <typename T> static T* As(Component* c) {
        if constexpr (std::is_final_v<T>) return typeid(*c) == typeid(T) ? static_cast<T*>(c) : nullptr;
        else return dynamic_cast<T*>(c);
    }
    friend class Transform;
    Component* AddComponent(const ComponentType& type, Component* c);
    void UpdateActiveInHierarchy(bool parentActive);

    Scene* scene_;
    std::string name_;
    Tag tag_;
    int layer_ = 0;
    bool activeSelf_ = true;
    bool activeInHierarchy_ = true;
    bool destroyPending_ = false;
    Transform* transform_ = nullptr;
    Ref<GameObject> clonedFrom_;
    std::vector<std::unique_ptr<Component>> components_;
    std::size_t sceneIndex_ = 0;
};

// Component helpers that need GameObject.
template <typename T> T* Component::GetComponent() const { return gameObject_->GetComponent<T>(); }
template <typename T> T* Component::GetComponentInChildren(bool inc) const {
    return gameObject_->GetComponentInChildren<T>(inc);
}
template <typename T> std::vector<T*> Component::GetComponentsInChildren(bool inc) const {
    return gameObject_->GetComponentsInChildren<T>(inc);
}
template <typename T> T* Component::GetComponentInParent() const { return gameObject_->GetComponentInParent<T>(); }

}  // namespace loom
