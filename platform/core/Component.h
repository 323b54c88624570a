// Component: the unit of game behaviour. A component lives on one GameObject; the engine calls its hooks
// at fixed moments (see Scene for the order of a frame). Override only the hooks you need: the per-frame
// ones (FixedUpdate, Update, LateUpdate) are called only for classes that override them.
#pragma once

#include <string>
#include <vector>

#include "platform/core/ComponentType.h"
#include "platform/core/Coroutine.h"
#include "platform/core/EngineContext.h"
#include "platform/core/Object.h"
#include "platform/core/Tag.h"

namespace loom {

class GameObject;
class Transform;
class Scene;
class Collider;

class Component : public Object {
public:
    Component() = default;
    ~Component() override = default;

    GameObject* gameObject() const { return gameObject_; }
    Transform* transform() const { return transform_; }
    Scene* scene() const;
    const std::string& name() const;
    Tag tag() const;
    bool CompareTag(Tag t) const;
    const ComponentType& type() const { return *type_; }
    // The engine context the component was made in: the lists it joins (renderers, animators, views)
    // are that context's, whichever is current when it leaves them.
    EngineContext& context() const { return *context_; }

    bool enabled() const { return enabled_; }
    void setEnabled(bool on);
    bool isActiveAndEnabled() const;

    template <typename T> T* GetComponent() const;
    template <typename T> T* GetComponentInChildren(bool includeInactive = false) const;
    template <typename T> std::vector<T*> GetComponentsInChildren(bool includeInactive = false) const;
    template <typename T> T* GetComponentInParent() const;

    CoroutineHandle StartCoroutine(Coroutine c);
    void StopCoroutine(CoroutineHandle h);
    void StopAllCoroutines();

    // Lifecycle hooks.
    virtual void Awake() {}
    virtual void OnEnable() {}
    virtual void Start() {}
    virtual void FixedUpdate() {}
    virtual void Update() {}
    virtual void LateUpdate() {}
    virtual void OnDisable() {}
    virtual void OnDestroy() {}
    virtual void OnTriggerEnter(Collider* /*other*/) {}
    virtual void OnTriggerExit(Collider* /*other*/) {}
    virtual void OnBecameVisible() {}
    virtual void OnBecameInvisible() {}
    virtual void OnApplicationPause(bool /*paused*/) {}
    virtual void OnApplicationQuit() {}

protected:
    // For engine classes that keep a per-frame list of what is enabled (renderers): the scene calls
    // these right before OnEnable and right after OnDisable, whatever a subclass does in those hooks, so
    // a game class that overrides OnEnable without calling its base still joins. Game code uses
    // OnEnable and OnDisable. Objects of a template's hidden scene never wake, so they never join.
    virtual void EngineEnabled() {}
    virtual void EngineDisabled() {}

private:
    friend class GameObject;
    friend class Scene;

    GameObject* gameObject_ = nullptr;
    Transform* transform_ = nullptr;  // its object's, which never changes: read on every move of a frame
    EngineContext* context_ = &EngineContext::Current();
    const ComponentType* type_ = nullptr;
    uint64_t sequence_ = 0;     // creation order: hierarchy order within a loaded scene or clone
    bool enabled_ = true;
    bool awoken_ = false;
    bool enableCalled_ = false; // OnEnable ran without a matching OnDisable
    bool started_ = false;
    bool startPending_ = false;
    bool batched_ = false;      // created inside a batch: Awake waits for EndBatch
    bool destroyPending_ = false;
    bool dead_ = false;         // OnDestroy ran; released at the end of the frame
};

template <typename T>
ComponentType& TypeOf() {
    static ComponentType* type = [] {
        auto* t = new ComponentType();
        t->name = detail::ShortTypeName(typeid(T));
        t->cppType = &typeid(T);
        t->executionOrder = detail::ExecutionOrderOf<T>();
        if constexpr (!std::is_same_v<decltype(&T::FixedUpdate), decltype(&Component::FixedUpdate)>)
            t->hooks |= kHookFixedUpdate;
        if constexpr (!std::is_same_v<decltype(&T::Update), decltype(&Component::Update)>)
            t->hooks |= kHookUpdate;
        if constexpr (!std::is_same_v<decltype(&T::LateUpdate), decltype(&Component::LateUpdate)>)
            t->hooks |= kHookLateUpdate;
        if constexpr (!std::is_abstract_v<T> && std::is_default_constructible_v<T>)
            t->create = []() -> Component* { return new T(); };
        return t;
    }();
    return *type;
}

}  // namespace loom
