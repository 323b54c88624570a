// ObjectPool: the shelf of waiting clones, filled one clone a frame, and taking and giving them back.
#include "platform/core/ObjectPool.h"

#include <algorithm>

#include "platform/core/GameObject.h"
#include "platform/core/Scene.h"
#include "platform/core/Transform.h"

namespace loom {

namespace {

// Puts every object of a clone's hierarchy back in its template's local pose (a taker may have moved
// a child, and physics moved the whole piece).
void RestorePoses(const Transform& from, Transform& to) {
    to.setLocalPosition(from.localPosition());
    to.setLocalRotation(from.localRotation());
    to.setLocalScale(from.localScale());
    const int n = std::min(from.childCount(), to.childCount());
    for (int i = 0; i < n; ++i) RestorePoses(*from.GetChild(i), *to.GetChild(i));
}

}  // namespace

void ObjectPool::Reserve(const GameObject& original, int count) {
    for (Want& w : wants_) {
        if (w.original != &original) continue;
        w.count = std::max(w.count, count);
        return;
    }
    wants_.push_back({&original, count});
}

GameObject* ObjectPool::Take(const GameObject& original, Transform* parent) {
    Forget();
    Clone* c = Find(original, State::Waiting);
    if (!c) c = Find(original, State::Warming);
    const bool missed = !c;
    if (missed) {
        // Nothing on the shelf: this take pays for a set-up, and the shelf keeps one more from now on.
        ++misses_;
        c = &Make(original, State::Out);
    }
    c->state = State::Out;
    if (missed) Reserve(original, out(original) + 1);
    GameObject* object = c->object.get();
    object->transform()->SetParent(parent, false);
    RestorePoses(*original.transform(), *object->transform());
    object->SetActive(true);
    return object;
}

GameObject* ObjectPool::Take(const GameObject& original, const Vector3& position, const Quaternion& rotation,
                             Transform* parent) {
    GameObject* object = Take(original, parent);
    object->transform()->SetPositionAndRotation(position, rotation);
    return object;
}

void ObjectPool::Give(GameObject* clone) {
    for (Clone& c : clones_)
        if (c.state == State::Out && c.object.get() == clone) Sleep(c);
}

void ObjectPool::GiveAll() {
    Forget();
    for (Clone& c : clones_)
        if (c.state == State::Out) Sleep(c);
}

int ObjectPool::waiting(const GameObject& original) const { return Count(original, State::Waiting); }
int ObjectPool::out(const GameObject& original) const { return Count(original, State::Out); }

void ObjectPool::FixedUpdate() { ++fixedSteps_; }

// At most one clone a frame, for the first template short of its count.
void ObjectPool::Update() {
    Forget();
    for (const Want& w : wants_) {
        if (Count(*w.original, State::Waiting) + Count(*w.original, State::Warming) + Count(*w.original, State::Out) >=
            w.count)
            continue;
        Make(*w.original, State::Warming);
        return;
    }
}

// A fresh clone sleeps once a fixed step has passed since it was made: the physics world has set it up.
void ObjectPool::LateUpdate() {
    for (Clone& c : clones_)
        if (c.state == State::Warming && fixedSteps_ > c.madeAtStep) Sleep(c);
}

ObjectPool::Clone* ObjectPool::Find(const GameObject& original, State state) {
    for (Clone& c : clones_)
        if (c.original == &original && c.state == state && c.object) return &c;
    return nullptr;
}

ObjectPool::Clone& ObjectPool::Make(const GameObject& original, State state) {
    GameObject* object = scene()->Instantiate(original, transform());
    if (state == State::Warming) object->transform()->setLocalPosition({0, kWarmHeight, 0});
    clones_.push_back({&original, object, state, fixedSteps_});
    return clones_.back();
}

// Clones destroyed while out (their level went) leave the pool's books.
void ObjectPool::Forget() {
    std::erase_if(clones_, [](const Clone& c) { return !c.object || c.object->IsBeingDestroyed(); });
}

void ObjectPool::Sleep(Clone& c) {
    GameObject* object = c.object.get();
    if (!object) return;
    c.state = State::Waiting;
    object->SetActive(false);
    object->transform()->SetParent(transform(), false);
}

int ObjectPool::Count(const GameObject& original, State state) const {
    return static_cast<int>(std::count_if(clones_.begin(), clones_.end(), [&](const Clone& c) {
        return c.original == &original && c.state == state && c.object;
    }));
}

}  // namespace loom
