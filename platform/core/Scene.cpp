// Scene: ownership, lifecycle, per-frame phases, deferred destruction and cloning.
#include "platform/core/Scene.h"

#include <algorithm>

#include "platform/core/Log.h"

namespace loom {

namespace {
PerContext<Scene*> gActive;  // each engine context's active scene

}  // namespace

// Clone bookkeeping: template object → its copy. Filled in creation order and sorted once for the
// fields' references; the storage is the scene's, kept from one clone to the next, so a level's clone
// allocates no map nodes.
class SceneCloneMap final : public CloneMap {
public:
    // Clearing keeps the borrowed vectors' capacity, which is what lets the next clone reuse the
    // storage.
    SceneCloneMap(Scene::ClonePairs& pairs, Scene::CloneCopies& copies) : components(copies), pairs_(pairs) {
        pairs_.clear();
        components.clear();
    }
    void Add(const Object* src, Object* dst) { pairs_.emplace_back(src, dst); }
    // Map searches by halves, so this must run after the last Add and before the first Map.
    void Seal() { std::sort(pairs_.begin(), pairs_.end(), [](const auto& a, const auto& b) { return a.first < b.first; }); }
    // A source that isn't part of the cloned tree is returned unchanged, so a copied field goes on
    // pointing at an outside object, and null stays null.
    Object* Map(Object* source) const override {
        auto it = std::lower_bound(pairs_.begin(), pairs_.end(), source,
                                   [](const auto& pair, const Object* key) { return pair.first < key; });
        return it != pairs_.end() && it->first == source ? it->second : source;
    }
    // Component pairs alone, in creation order; Seal leaves them unsorted.
    Scene::CloneCopies& components;

private:
    Scene::ClonePairs& pairs_;
};

// The first scene made in a context becomes its active one; later scenes don't displace it.
Scene::Scene(std::string name) : name_(std::move(name)) {
    if (!gActive) gActive = this;
}

Scene::~Scene() {
    tearingDown_ = true;
    // Disable and destroy everything that is left, as an unload would.
    std::vector<Transform*> roots = roots_;
    // Walks the copy because callbacks may change roots_. DestroyNow only marks components dead,
    // so the objects' memory stays until objects_ is cleared below.
    for (Transform* r : roots) DestroyNow(r->gameObject());
    roots_.clear();
    objects_.clear();
    // gActive has one value per context, so the scene's own context is entered before its entry is
    // compared and cleared.
    EngineContext::Using home(*context_);
    if (gActive == this) gActive = nullptr;
}

Scene* Scene::Active() { return gActive; }
void Scene::SetActive(Scene* s) { gActive = s; }

GameObject* Scene::CreateGameObject(std::string name, Transform* parent) {
    auto go = std::make_unique<GameObject>(*this, std::move(name));
    GameObject* raw = go.get();
    // Must match the object's place in objects_: ReleaseObject uses it to remove the object
    // without a search.
    raw->sceneIndex_ = objects_.size();
    raw->transform_->sequence_ = nextSequence_++;
    objects_.push_back(std::move(go));
    raw->transform_->AttachTo(parent, -1);
    raw->activeInHierarchy_ = parent ? parent->gameObject()->activeInHierarchy_ : true;
    return raw;
}

void Scene::RootAdded(Transform* t, int index) {
    // A negative or too large index means the end of the list.
    if (index < 0 || index > static_cast<int>(roots_.size())) roots_.push_back(t);
    else roots_.insert(roots_.begin() + index, t);
}

void Scene::RootRemoved(Transform* t) {
    auto it = std::find(roots_.begin(), roots_.end(), t);
    if (it != roots_.end()) roots_.erase(it);
}

// ---- lifecycle -------------------------------------------------------------------------------------

void Scene::Adopt(Component* c) {
    // Numbers rise in the order of adoption, which settles ties in RunsBefore.
    c->sequence_ = nextSequence_++;
    // Queued even when the component is inactive; the phase loops check its state at each call.
    if (c->type().hooks != 0) pendingLists_.push_back(c);
    // In an open batch the component waits for EndBatch, so a clone's Awake runs only after its
    // fields have been copied.
    if (batchDepth_ > 0) {
        c->batched_ = true;
        batch_.push_back(c);
    } else {
        Activate(c);
    }
}

// Every component has its own sequence number, so the order is total: a plain sort gives what a stable
// one would, without the stable sort's scratch buffer.
bool Scene::RunsBefore(const Component* a, const Component* b) {
    // The lower execution order goes first: -10 runs before 0 whatever the sequence numbers. With
    // equal orders, sequence 4 runs before 9.
    const int oa = a->type().executionOrder, ob = b->type().executionOrder;
    return oa != ob ? oa < ob : a->sequence_ < b->sequence_;
}

void Scene::EndBatch() {
    // Batches nest, and only the outermost end activates anything; an end without a begin is
    // ignored.
    if (batchDepth_ == 0 || --batchDepth_ > 0) return;
    std::vector<Component*> batch;
    // The list is taken out first, so a batch opened by an Awake below fills a fresh one instead
    // of the one being walked.
    batch.swap(batch_);
    std::sort(batch.begin(), batch.end(), &Scene::RunsBefore);
    // All flags are cleared before the first Activate, which skips batched components. An Awake
    // that switches on another object of this batch can then reach its components at once.
    for (Component* c : batch) c->batched_ = false;
    for (Component* c : batch) Activate(c);
}

// Flags the subtree's components before the move, so Activate passes over them while the hierarchy
// changes. EndBatch then activates them in RunsBefore order across the whole subtree, not object
// by object.
void Scene::MoveInBatch(GameObject* clone, Transform* parent) {
    BeginBatch();
    std::vector<GameObject*> subtree{clone};
    // The list grows while it is walked, hence the index: each object appends its children, so
    // parents come before them.
    for (std::size_t i = 0; i < subtree.size(); ++i) {
        GameObject* go = subtree[i];
        for (const auto& owned : go->components_) {
            Component* c = owned.get();
            // A component already in the batch is skipped, so it is listed once.
            if (c->dead_ || c->batched_ || c == go->transform_) continue;
            c->batched_ = true;
            batch_.push_back(c);
        }
        for (Transform* child : go->transform_->children_) subtree.push_back(child->gameObject());
    }
    clone->transform_->SetParent(parent, false);
    EndBatch();
}

// Can be called again at any time: the flags let Awake run once in a component's life and OnEnable
// once per enabling. A disabled component on an active object still gets its Awake, but no
// OnEnable or Start.
void Scene::Activate(Component* c) {
    if (c->dead_ || c->batched_ || c == c->gameObject_->transform_) return;
    GameObject* go = c->gameObject_;
    if (!go->activeInHierarchy_) return;  // Awake waits for the object to become active
    if (!c->awoken_) {
        // Set before the call, so an Awake that leads back here doesn't run a second time.
        c->awoken_ = true;
        c->Awake();
    }
    // Everything is checked again because Awake may have destroyed or disabled the component,
    // switched off its object, or already led to its enabling.
    if (c->dead_ || !c->enabled_ || c->enableCalled_ || !go->activeInHierarchy_) return;
    c->enableCalled_ = true;
    c->EngineEnabled();
    c->OnEnable();
    // Start isn't called here but queued for RunStarts. startPending_ keeps a single entry when
    // the component is disabled and enabled again before that.
    if (!c->started_ && !c->startPending_ && !c->dead_) {
        c->startPending_ = true;
        starts_.push_back(c);
    }
}

// Does nothing unless Activate got as far as enabling, so each OnDisable answers an OnEnable. The
// two calls run in the reverse of Activate's order.
void Scene::Deactivate(Component* c) {
    if (!c->enableCalled_) return;
    c->enableCalled_ = false;
    c->OnDisable();
    c->EngineDisabled();
}

void Scene::ActivateTree(GameObject* go) {
    go->activeInHierarchy_ = true;
    // Walked by index, since an Awake may add components and move the vector's storage. The
    // object's own components come before its children.
    for (std::size_t i = 0; i < go->components_.size(); ++i) Activate(go->components_[i].get());
    const auto& kids = go->transform_->children();
    for (std::size_t i = 0; i < kids.size(); ++i) kids[i]->gameObject()->UpdateActiveInHierarchy(true);
}

void Scene::DeactivateTree(GameObject* go) {
    go->activeInHierarchy_ = false;
    for (std::size_t i = 0; i < go->components_.size(); ++i) {
        Component* c = go->components_[i].get();
        // Coroutines stop before OnDisable runs, and also on components that were never enabled.
        coroutines_.StopAll(c);
        Deactivate(c);
    }
    const auto& kids = go->transform_->children();
    for (std::size_t i = 0; i < kids.size(); ++i) kids[i]->gameObject()->UpdateActiveInHierarchy(false);
}

// ---- frame phases ----------------------------------------------------------------------------------

void Scene::MergePending() {
    // DestroyNow only sets this flag, so many deaths cost one sweep. pendingLists_ is swept too,
    // or a component that died before its first merge would be inserted below.
    if (listsNeedCompaction_) {
        auto dead = [](const Component* c) { return c->dead_; };
        for (auto* list : {&fixedList_, &updateList_, &lateList_, &pendingLists_})
            list->erase(std::remove_if(list->begin(), list->end(), dead), list->end());
        listsNeedCompaction_ = false;
    }
    if (pendingLists_.empty()) return;
    for (Component* c : pendingLists_) {
        unsigned hooks = c->type().hooks;
        auto insert = [&](std::vector<Component*>& list) {
            // Inserting at the upper bound keeps each list in RunsBefore order without sorting it
            // again.
            list.insert(std::upper_bound(list.begin(), list.end(), c, &Scene::RunsBefore), c);
        };
        if (hooks & kHookFixedUpdate) insert(fixedList_);
        if (hooks & kHookUpdate) insert(updateList_);
        if (hooks & kHookLateUpdate) insert(lateList_);
    }
    pendingLists_.clear();
}

void Scene::RunStarts() {
    // Starts may create components whose Start is due in this same pass (a level built from a Start).
    while (!starts_.empty()) {
        // Starts queued by the callbacks below land in the other vector and are run in the next
        // round, after this round's. Swapping lets both keep their storage.
        startsRunning_.swap(starts_);
        std::sort(startsRunning_.begin(), startsRunning_.end(), &Scene::RunsBefore);
        for (Component* c : startsRunning_) {
            // Cleared before the checks, so a component passed over here can be queued again by
            // Activate.
            c->startPending_ = false;
            if (c->dead_ || c->started_ || !c->isActiveAndEnabled()) continue;  // re-queued on its next enable
            c->started_ = true;
            c->Start();
        }
        startsRunning_.clear();
    }
}

void Scene::RunFixedUpdate() {
    MergePending();
    // Components adopted during this loop wait in pendingLists_ until the next MergePending.
    for (std::size_t i = 0; i < fixedList_.size(); ++i) {
        Component* c = fixedList_[i];
        // started_ keeps a component out of every phase until RunStarts has reached it.
        if (c->started_ && !c->dead_ && c->isActiveAndEnabled()) c->FixedUpdate();
    }
}

void Scene::RunUpdate() {
    MergePending();
    for (std::size_t i = 0; i < updateList_.size(); ++i) {
        Component* c = updateList_[i];
        // Tested at each call, because a component earlier in the list may have disabled or
        // destroyed this one in the same pass.
        if (c->started_ && !c->dead_ && c->isActiveAndEnabled()) c->Update();
    }
}

void Scene::RunLateUpdate() {
    MergePending();
    for (std::size_t i = 0; i < lateList_.size(); ++i) {
        Component* c = lateList_[i];
        if (c->started_ && !c->dead_ && c->isActiveAndEnabled()) c->LateUpdate();
    }
}

void Scene::SendApplicationPause(bool paused) {
    std::vector<Component*> all;
    for (auto& go : objects_)
        for (auto& c : go->components_)
            if (c->isActiveAndEnabled() && !c->dead_) all.push_back(c.get());
    // The callbacks run from a separate list, so one that creates objects doesn't disturb the walk
    // over objects_.
    for (Component* c : all) c->OnApplicationPause(paused);
}

// Reaches disabled components too, as long as they have had their Awake; the pause message goes
// only to active, enabled ones.
void Scene::SendApplicationQuit() {
    std::vector<Component*> all;
    for (auto& go : objects_)
        for (auto& c : go->components_)
            if (c->awoken_ && !c->dead_) all.push_back(c.get());
    for (Component* c : all) c->OnApplicationQuit();
}

// ---- destruction -----------------------------------------------------------------------------------

void Scene::Destroy(GameObject* obj) {
    if (!obj || obj->destroyPending_) return;
    // The object goes on living until FlushDestroys. The flag stops a second queueing, and
    // CloneTree leaves out children that carry it.
    obj->destroyPending_ = true;
    destroyObjects_.push_back(obj);
}

void Scene::Destroy(Component* c) {
    if (!c || c->destroyPending_ || c->dead_) return;
    // The scene reads transform_ without checking it, so an object must keep its Transform for as
    // long as it lives.
    if (c == c->gameObject_->transform_) {
        Log::Error("A Transform cannot be destroyed on its own; destroy its GameObject");
        return;
    }
    c->destroyPending_ = true;
    destroyComponents_.push_back(c);
}

// Runs the farewell callbacks and marks the component dead, but frees nothing: lists may still
// point at it until FlushDestroys or the scene's destructor releases it.
void Scene::DestroyNow(Component* c) {
    if (c->dead_) return;
    coroutines_.StopAll(c);
    Deactivate(c);
    // OnDestroy answers Awake, so a component that was never active gets neither.
    if (c->awoken_) c->OnDestroy();
    c->dead_ = true;
    listsNeedCompaction_ = true;
}

void Scene::DestroyNow(GameObject* go) {
    // Disable the whole subtree first, then destroy it, parent before children.
    if (go->activeInHierarchy_) {
        go->activeSelf_ = false;
        DeactivateTree(go);
    }
    // Collected level by level before any OnDestroy runs, which puts each parent ahead of its
    // children.
    std::vector<GameObject*> order{go};
    for (std::size_t i = 0; i < order.size(); ++i)
        for (Transform* child : order[i]->transform_->children()) order.push_back(child->gameObject());
    for (GameObject* o : order) {
        // Children are marked as well, so a Destroy called on one from here on isn't queued.
        o->destroyPending_ = true;
        for (std::size_t i = 0; i < o->components_.size(); ++i) DestroyNow(o->components_[i].get());
    }
}

void Scene::ReleaseObject(GameObject* go) {
    // Children go first, from the back; each call takes its object out of children_, which is what
    // ends the loop below.
    Transform* t = go->transform_;
    while (!t->children_.empty()) ReleaseObject(t->children_.back()->gameObject());
    if (t->parent_) {
        auto& sib = t->parent_->children_;
        sib.erase(std::find(sib.begin(), sib.end(), t));
        t->parent_ = nullptr;
    } else {
        RootRemoved(t);
    }
    std::size_t idx = go->sceneIndex_;
    std::unique_ptr<GameObject> owned = std::move(objects_[idx]);
    // The last object fills the gap, so removal needs no shifting: releasing index 1 of 5 moves
    // object 4 to index 1 and updates its sceneIndex_. The order of objects_ is not kept.
    if (idx + 1 != objects_.size()) {
        objects_[idx] = std::move(objects_.back());
        objects_[idx]->sceneIndex_ = idx;
    }
    objects_.pop_back();
    // `owned` releases the object and its components here.
}

void Scene::FlushDestroys() {
    if (destroyObjects_.empty() && destroyComponents_.empty()) return;
    // Callbacks may destroy more; keep going until nothing is pending. Handles guard against objects that
    // went with a destroyed parent earlier in this flush.
    std::vector<Handle> objects;
    std::vector<Handle> components;
    while (!destroyObjects_.empty() || !destroyComponents_.empty()) {
        std::vector<GameObject*> gos;
        // Both queues are emptied before any callback runs, so new requests collect for the next
        // round.
        gos.swap(destroyObjects_);
        std::vector<Component*> comps;
        comps.swap(destroyComponents_);
        // Handles are noted for the release further down. Nothing is freed inside this loop, so
        // the pointers taken from the queues stay valid through every callback.
        for (Component* c : comps) { components.push_back(c->handle()); DestroyNow(c); }
        for (GameObject* go : gos) { objects.push_back(go->handle()); DestroyNow(go); }
    }
    MergePending();  // drops the dead from the phase lists before their memory goes
    auto dead = [](const Component* c) { return c->dead_; };
    // A component may die with its Start still queued; its entry has to go before its memory does.
    starts_.erase(std::remove_if(starts_.begin(), starts_.end(), dead), starts_.end());
    batch_.erase(std::remove_if(batch_.begin(), batch_.end(), dead), batch_.end());  // an open batch
    for (Handle h : components) {
        auto* c = static_cast<Component*>(Object::Resolve(h));
        // Components are released before objects, so the owner reached through gameObject_ still
        // exists when its list is edited.
        if (!c) continue;
        auto& list = c->gameObject_->components_;
        list.erase(std::find_if(list.begin(), list.end(), [c](const auto& p) { return p.get() == c; }));
    }
    // Releasing a parent takes its children along, so a child destroyed in the same flush no
    // longer resolves and is skipped.
    for (Handle h : objects)
        if (auto* go = static_cast<GameObject*>(Object::Resolve(h))) ReleaseObject(go);
}

// ---- finding and cloning ---------------------------------------------------------------------------

GameObject* Scene::Find(std::string_view name) const {
    // With a slash the search is a path from a root: "A/B/C" looks for an active root "A" and asks
    // its Transform for "B/C". Further roots of the same name are tried until one has an active
    // match.
    std::size_t slash = name.find('/');
    if (slash != std::string_view::npos) {
        std::string_view first = name.substr(0, slash);
        for (Transform* r : roots_)
            if (r->gameObject()->activeInHierarchy_ && r->name() == first)
                if (Transform* t = r->Find(name.substr(slash + 1)); t && t->gameObject()->activeInHierarchy_)
                    return t->gameObject();
        return nullptr;
    }
    // A depth-first walk in hierarchy order: roots and children are pushed in reverse so that the
    // first is popped first.
    std::vector<Transform*> stack(roots_.rbegin(), roots_.rend());
    while (!stack.empty()) {
        Transform* t = stack.back();
        stack.pop_back();
        GameObject* go = t->gameObject();
        // Skipping an inactive object skips everything below it too.
        if (!go->activeInHierarchy_) continue;
        if (go->name_ == name && !go->destroyPending_) return go;
        for (auto it = t->children_.rbegin(); it != t->children_.rend(); ++it) stack.push_back(*it);
    }
    return nullptr;
}

// Builds the tree and notes each pair, leaving the fields to CloneInBatch: a field may refer to an
// object further on in the tree, whose copy doesn't exist yet.
GameObject* Scene::CloneTree(const GameObject& src, Transform* parent, SceneCloneMap& map) {
    GameObject* go = CreateGameObject(src.name_, parent);
    go->tag_ = src.tag_;
    go->layer_ = src.layer_;
    go->activeSelf_ = src.activeSelf_;
    // Children keep their source's own origin; CloneInBatch then points the root at the template
    // it was cloned from.
    go->clonedFrom_ = src.clonedFrom_;
    // Set directly, without callbacks: the copies are activated when the batch ends. A template
    // that is switched off gives a clone that is switched off, whose Awake waits.
    go->activeInHierarchy_ = src.activeSelf_ && (!parent || parent->gameObject()->activeInHierarchy_);
    Transform* t = go->transform_;
    t->localPosition_ = src.transform_->localPosition_;
    t->localRotation_ = src.transform_->localRotation_;
    t->localScale_ = src.transform_->localScale_;
    t->MarkDirty();
    map.Add(&src, go);
    map.Add(src.transform_, t);
    for (const auto& c : src.components_) {
        // The Transform came with CreateGameObject and took its pose above, so a second one must
        // not be added.
        if (c.get() == src.transform_ || c->dead_) continue;
        const ComponentType& type = c->type();
        if (!type.create) {
            Log::Errorf("Cannot clone component {} on {}", type.name, src.name_);
            continue;
        }
        Component* copy = type.create();
        // Set before the copy is added, because Activate reads it to decide on OnEnable.
        copy->enabled_ = c->enabled_;
        go->AddComponent(type, copy);
        map.Add(c.get(), copy);
        map.components.emplace_back(c.get(), copy);
    }
    for (Transform* child : src.transform_->children_)
        if (!child->gameObject()->destroyPending_) CloneTree(*child->gameObject(), t, map);
    return go;
}

GameObject* Scene::Instantiate(const GameObject& original, Transform* parent) {
    return CloneInBatch(original, parent, nullptr, nullptr);
}

GameObject* Scene::Instantiate(const GameObject& original, const Vector3& position, const Quaternion& rotation,
                               Transform* parent) {
    return CloneInBatch(original, parent, &position, &rotation);
}

GameObject* Scene::CloneInBatch(const GameObject& original, Transform* parent, const Vector3* position,
                                const Quaternion* rotation) {
    // Holds back every Awake until the whole tree stands, its pose is set and its fields are
    // copied.
    BeginBatch();
    // A component made during a clone that clones in turn gets storage of its own.
    ClonePairs ownPairs;
    CloneCopies ownCopies;
    const bool nested = cloning_;
    cloning_ = true;
    SceneCloneMap map(nested ? ownPairs : clonePairs_, nested ? ownCopies : cloneCopies_);
    GameObject* root = CloneTree(original, parent, map);
    root->clonedFrom_ = const_cast<GameObject*>(&original);
    // The two pointers come as a pair: a position without a rotation would be dereferenced as
    // null.
    if (position) root->transform_->SetPositionAndRotation(*position, *rotation);
    map.Seal();
    // All copies exist by now, so references between parts of the clone can be turned to the new
    // objects whichever was made first.
    for (auto& [src, dst] : map.components)
        for (const auto& field : src->type().fields) field->Copy(*src, *dst, map);
    // Given back before EndBatch, when the map is no longer read, so an Awake that clones can use
    // the scene's storage again.
    cloning_ = nested;
    // Inside an outer batch this activates nothing yet, and the returned clone has not had its
    // Awake.
    EndBatch();
    return root;
}

GameObject* Instantiate(const GameObject& original, Transform* parent) {
    // The parent decides the scene; without one the context's active scene is used, and with
    // neither the result is null.
    Scene* s = parent ? parent->scene() : Scene::Active();
    return s ? s->Instantiate(original, parent) : nullptr;
}

}  // namespace loom
