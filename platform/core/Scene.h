// Scene: owns its GameObjects and runs their components' lifecycle.
//
// Creation. Loading a scene or cloning a template happens inside a batch (BeginBatch/EndBatch): every
// object is created first, then Awake and OnEnable run component by component, sorted by execution
// order, then by hierarchy order. Outside a batch, AddComponent runs Awake and OnEnable at once. Awake
// waits while the object is inactive. Start runs once, before a component's first Update.
//
// One frame (driven by Engine): pending Starts → fixed steps (FixedUpdate, physics, triggers) → Update →
// sequences → animation and tweens → LateUpdate → render → end-of-frame sequences → pending destroys →
// the store's commit. Destroy takes effect at the end of the frame (OnDisable, OnDestroy, release); until
// then the object lives and receives events.
#pragma once

#include <memory>
#include <string>
#include <string_view>
#include <utility>
#include <vector>

#include "platform/core/Coroutine.h"
#include "platform/core/EngineContext.h"
#include "platform/core/GameObject.h"

namespace loom {

class Scene {
public:
    explicit Scene(std::string name = "Scene");
    ~Scene();
    Scene(const Scene&) = delete;
    Scene& operator=(const Scene&) = delete;

    const std::string& name() const { return name_; }

    // The scene that GameObject::Find and Instantiate without a parent use.
    static Scene* Active();
    static void SetActive(Scene* s);

    GameObject* CreateGameObject(std::string name, Transform* parent = nullptr);
    // Clones `original` (from any scene, e.g. a template) under `parent`, keeping its local pose.
    GameObject* Instantiate(const GameObject& original, Transform* parent = nullptr);
    GameObject* Instantiate(const GameObject& original, const Vector3& position, const Quaternion& rotation,
                            Transform* parent = nullptr);

    void Destroy(GameObject* obj);
    void Destroy(Component* c);
    bool IsDestroyPending(const GameObject* obj) const { return obj && obj->destroyPending_; }

    void BeginBatch() { ++batchDepth_; }
    void EndBatch();
    // Moves `clone`, made (Instantiate) under an inactive parent, to `parent`, keeping its local pose, as
    // if it had been cloned there now: the components that wake with it run Awake and OnEnable in
    // execution order, then creation order, as a fresh clone's do. A clone can so be made ahead of the
    // frame that needs it.
    void MoveInBatch(GameObject* clone, Transform* parent);

    const std::vector<Transform*>& roots() const { return roots_; }
    std::size_t objectCount() const { return objects_.size(); }
    GameObject* Find(std::string_view name) const;
    template <typename T> T* FindObjectOfType(bool includeInactive = false) const {
        for (Transform* r : roots_)
            if (T* t = r->gameObject()->GetComponentInChildren<T>(includeInactive)) return t;
        return nullptr;
    }

    CoroutineScheduler& coroutines() { return coroutines_; }

    // Frame phases, in frame order (see Engine).
    void RunStarts();
    void RunFixedUpdate();
    void RunUpdate();
    void RunLateUpdate();
    void FlushDestroys();
    void SendApplicationPause(bool paused);
    void SendApplicationQuit();

    // While the scene runs a phase, Awake/OnEnable etc. are in progress; used for checks in tests.
    bool inBatch() const { return batchDepth_ > 0; }

private:
    EngineContext* context_ = &EngineContext::Current();  // where it is the active scene, if it is
    friend class GameObject;
    friend class Transform;
    friend class Component;
    friend class SceneCloneMap;
    using ClonePairs = std::vector<std::pair<const Object*, Object*>>;
    using CloneCopies = std::vector<std::pair<const Component*, Component*>>;

    // Execution order, then creation order: how starts, batches and the frame's lists are ordered.
    static bool RunsBefore(const Component* a, const Component* b);
    void Adopt(Component* c);                        // a component joined the scene
    void Activate(Component* c);                     // Awake (once) and OnEnable when due
    void Deactivate(Component* c);                   // OnDisable when due
    void ActivateTree(GameObject* go);
    void DeactivateTree(GameObject* go);
    void RootAdded(Transform* t, int index = -1);
    void RootRemoved(Transform* t);
    void MergePending();
    void ReleaseObject(GameObject* go);
    void DestroyNow(GameObject* go);
    void DestroyNow(Component* c);
    GameObject* CloneTree(const GameObject& src, Transform* parent, class SceneCloneMap& map);
    GameObject* CloneInBatch(const GameObject& original, Transform* parent, const Vector3* position,
                             const Quaternion* rotation);

    std::string name_;
    std::vector<std::unique_ptr<GameObject>> objects_;
    std::vector<Transform*> roots_;
    std::vector<Component*> fixedList_, updateList_, lateList_, pendingLists_;
    std::vector<Component*> batch_;
    std::vector<Component*> starts_, startsRunning_;
    std::vector<GameObject*> destroyObjects_;
    std::vector<Component*> destroyComponents_;
    CoroutineScheduler coroutines_;
    ClonePairs clonePairs_;    // a clone's bookkeeping, kept for the next
    CloneCopies cloneCopies_;
    bool cloning_ = false;
    uint64_t nextSequence_ = 1;
    int batchDepth_ = 0;
    bool listsNeedCompaction_ = false;
    bool tearingDown_ = false;
};

// Shorthands the game uses.
inline void Destroy(GameObject* obj) { if (obj) obj->scene()->Destroy(obj); }
inline void Destroy(Component* c) { if (c) c->scene()->Destroy(c); }
GameObject* Instantiate(const GameObject& original, Transform* parent = nullptr);

}  // namespace loom
