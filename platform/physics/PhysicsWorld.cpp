// PhysicsWorld: registration, the order of a step, scene ⇄ Bullet syncing, trigger events and queries.
#include "platform/core/EngineContext.h"
#include "platform/physics/PhysicsWorld.h"

#include <algorithm>
#include <cmath>

#include "platform/core/Engine.h"
#include "platform/core/GameObject.h"
#include "platform/core/Scene.h"
#include "platform/core/Time.h"
#include "platform/physics/Cloth.h"
#include "platform/physics/ClothWind.h"
#include "platform/physics/Collider.h"
#include "platform/physics/Physics.h"
#include "platform/physics/Rigidbody.h"
#include "platform/physics/Rope.h"
#include "platform/physics/internal/BodyProxy.h"
#include "platform/physics/internal/BulletWorld.h"
#include "platform/physics/internal/ColliderProxy.h"
#include "platform/physics/internal/SoftRest.h"

namespace loom {

namespace {

// Rays longer than this are cut here; the broadphase walk needs an end point.
constexpr float kMaxRayLength = 1e6f;

PerContext<std::vector<PhysicsWorld*>> gWorlds;  // each engine context's, newest last
std::vector<PhysicsWorld*>& Worlds() { return *gWorlds; }

// Removes in constant time by moving the last entry into the gap: taking index 1 out of four puts
// entry 3 in slot 1 and sets its index to 1. The list owns its items, so item is destroyed here
// and must not be used afterwards. List order is not kept, which is why queries sort by serial
// rather than by position.
template <typename T>
void SwapRemove(std::vector<std::unique_ptr<T>>& list, T* item) {
    std::size_t i = item->index;
    if (i + 1 != list.size()) {
        list[i] = std::move(list.back());
        list[i]->index = i;
    }
    list.pop_back();
}

template <typename T>
void EraseValue(std::vector<T*>& list, T* item) {
    list.erase(std::remove(list.begin(), list.end(), item), list.end());
}

// The layer picks one bit of the mask. With the default raycast mask, layer 2 shifts its cleared
// bit down and gives 0, so the collider is passed over.
bool InMask(const Collider* c, uint32_t mask) { return (mask >> (c->gameObject()->layer() & 31)) & 1u; }

// The collider a contact point belongs to: the object's own, or a body's solid by its child index.
ColliderProxy* ColliderOf(const btCollisionObject* o, int child) {
    const ProxyHeader* h = HeaderOf(o);
    if (h->kind == ProxyHeader::Kind::Collider) return static_cast<ColliderProxy*>(h->owner);
    if (h->kind != ProxyHeader::Kind::Body) return nullptr;
    const auto* body = static_cast<const BodyProxy*>(h->owner);
    // A body with one solid answers with it whatever the child index is, even a negative one. With
    // several solids the index must match the order of the solids list.
    if (body->solids.size() == 1) return body->solids[0];
    if (child >= 0 && child < static_cast<int>(body->solids.size())) return body->solids[static_cast<std::size_t>(child)];
    return nullptr;
}

// Calls `fn` for each collider an object stands for that passes the layer and trigger filters.
template <typename Fn>
void ForEachCollider(const btCollisionObject* o, uint32_t mask, bool hitTriggers, Fn&& fn) {
    // A body offers all its solids, since they share one Bullet object and the caller tests each
    // shape itself. The body's triggers are not offered here because Place gives them objects of
    // their own.
    const ProxyHeader* h = HeaderOf(o);
    auto consider = [&](ColliderProxy* p) {
        if ((!p->trigger() || hitTriggers) && InMask(p->collider, mask)) fn(p);
    };
    if (h->kind == ProxyHeader::Kind::Collider) consider(static_cast<ColliderProxy*>(h->owner));
    else if (h->kind == ProxyHeader::Kind::Body)
        for (ColliderProxy* p : static_cast<const BodyProxy*>(h->owner)->solids) consider(p);
}

// dir must be of unit length, or hit.point would not lie at distance along the ray. The rigidbody
// stays null for a collider that no body carries.
RaycastHit MakeHit(const ColliderProxy& p, Vector3 origin, Vector3 dir, float distance, Vector3 normal) {
    RaycastHit hit;
    hit.point = origin + dir * distance;
    hit.normal = normal;
    hit.distance = distance;
    hit.collider = p.collider;
    hit.transform = p.collider->transform();
    hit.rigidbody = p.body ? p.body->rb : nullptr;
    return hit;
}

// Turns Bullet's overlapping objects back into colliders while the step runs. Objects that stand
// for no collider are dropped, and so is a collider paired with itself. Serials go along so that a
// later registration of the same collider can be told apart.
struct TriggerSink : BulletWorld::OverlapSink {
    explicit TriggerSink(TriggerTracker& t) : tracker(t) {}
    void Overlap(const btCollisionObject* a, int childA, const btCollisionObject* b, int childB) override {
        ColliderProxy* pa = ColliderOf(a, childA);
        ColliderProxy* pb = ColliderOf(b, childB);
        if (pa && pb && pa != pb) tracker.Report(pa->collider, pa->serial, pb->collider, pb->serial);
    }
    TriggerTracker& tracker;
};

}  // namespace

// ---- life ------------------------------------------------------------------------------------------

PhysicsWorld::PhysicsWorld(Engine& engine)
    : engine_(engine), scene_(engine.scene()), bullet_(std::make_unique<BulletWorld>()) {
    Worlds().push_back(this);
    engine_.AddSystem(this);
    bullet_->SetGravity(Physics::gravity());
    // Contents are taken in whatever order the hierarchy gives. A collider met before its body is
    // still joined to it, because registration only queues colliders and FindBody runs when the
    // queue is flushed.
    std::vector<Transform*> roots = scene_.roots();
    for (Transform* r : roots) AdoptSceneContents(r->gameObject());
}

PhysicsWorld::~PhysicsWorld() {
    engine_.RemoveSystem(this);
    // The list is looked up by the context the world was made in, since another context may be
    // current by the time it is destroyed.
    EraseValue(gWorlds.in(context_), this);
    // Bodies first: they use their colliders' shapes.
    for (auto& b : bodies_) {
        b->Release(*bullet_);
        // Components can outlive the world, so their links back are cleared while the proxies
        // still exist. A null world_ is also what lets them register with another world later.
        b->rb->world_ = nullptr;
        b->rb->proxy_ = nullptr;
    }
    for (auto& p : colliders_) {
        p->DestroyObject(*bullet_);
        p->collider->world_ = nullptr;
        p->collider->proxy_ = nullptr;
    }
    for (Cloth* c : cloths_) {
        c->Release(*bullet_);
        c->world_ = nullptr;
    }
    for (Rope* r : ropes_) {
        r->Release(*bullet_);
        r->world_ = nullptr;
    }
    for (ClothWind* w : winds_) w->world_ = nullptr;
    bodies_.clear();
    colliders_.clear();
}

long long PhysicsWorld::bulletAllocations() { return BulletWorld::allocations(); }

// Null when the context has no world. When the newest world goes, the one made before it becomes
// current again.
PhysicsWorld* PhysicsWorld::Current() { return Worlds().empty() ? nullptr : Worlds().back(); }

PhysicsWorld* PhysicsWorld::Of(const Scene* scene) {
    auto& worlds = Worlds();
    for (auto it = worlds.rbegin(); it != worlds.rend(); ++it)
        if (&(*it)->scene_ == scene) return *it;
    return nullptr;
}

void PhysicsWorld::AdoptSceneContents(GameObject* go) {
    // An inactive object ends the walk for its whole subtree, as nothing below it can be active
    // either.
    if (!go->activeInHierarchy()) return;
    for (std::size_t i = 0; i < go->components().size(); ++i) {
        Component* c = go->components()[i].get();
        if (!c->isActiveAndEnabled()) continue;
        if (auto* col = dynamic_cast<Collider*>(c)) Register(col);
        else if (auto* rb = dynamic_cast<Rigidbody*>(c)) Register(rb);
        else if (auto* cloth = dynamic_cast<Cloth*>(c)) Register(cloth);
        else if (auto* rope = dynamic_cast<Rope*>(c)) Register(rope);
        else if (auto* wind = dynamic_cast<ClothWind*>(c)) Register(wind);
    }
    for (Transform* child : go->transform()->children()) AdoptSceneContents(child->gameObject());
}

// ---- registration ----------------------------------------------------------------------------------

void PhysicsWorld::Register(Collider* c) {
    // Registering twice changes nothing. A collider that leaves and comes back gets a new proxy
    // with a higher serial, so it then counts as registered last. Its shape is not built here but
    // at the next flush, by a step or a query.
    if (c->world_) return;
    auto p = std::make_unique<ColliderProxy>(c, nextSerial_++);
    p->index = colliders_.size();
    c->world_ = this;
    c->proxy_ = p.get();
    Queue(p.get());
    colliders_.push_back(std::move(p));
}

void PhysicsWorld::Unregister(Collider* c) {
    ColliderProxy* p = c->proxy_;
    if (!p) return;
    // Everything that refers to the proxy has to let go before SwapRemove destroys it: the
    // tracker's pairs, its body's lists and Bullet, and the pending queue, which would otherwise
    // keep a dangling pointer for the next flush.
    triggers_.Forget(p->serial);
    Unplace(p);
    if (p->queued) EraseValue(pending_, p);
    c->world_ = nullptr;
    c->proxy_ = nullptr;
    SwapRemove(colliders_, p);
}

void PhysicsWorld::Register(Rigidbody* rb) {
    if (rb->world_) return;
    auto b = std::make_unique<BodyProxy>(rb);
    b->index = bodies_.size();
    rb->world_ = this;
    rb->proxy_ = b.get();
    bodies_.push_back(std::move(b));
    // Colliders already placed on or under this object may be static or belong to a body further
    // up. Queueing the subtree makes each of them look for its nearest body again, now with this
    // one among the candidates.
    bodiesDirty_ = true;
    QueueSubtree(rb->gameObject());
}

void PhysicsWorld::Unregister(Rigidbody* rb) {
    BodyProxy* b = rb->proxy_;
    if (!b) return;
    // The members are copied first because Unplace erases from the very lists being walked. Each
    // one is queued again, so the next flush gives it to a body further up or makes it static.
    std::vector<ColliderProxy*> members = b->solids;
    members.insert(members.end(), b->triggers.begin(), b->triggers.end());
    for (ColliderProxy* p : members) {
        Unplace(p);
        Queue(p);
    }
    b->Release(*bullet_);
    // Cloth and rope may hold on to this proxy, so they are told before SwapRemove destroys it.
    for (Cloth* c : cloths_) c->ForgetBody(b);
    for (Rope* r : ropes_) r->ForgetBody(b);
    rb->world_ = nullptr;
    rb->proxy_ = nullptr;
    SwapRemove(bodies_, b);
}

void PhysicsWorld::Register(Cloth* c) {
    // A cloth already in this world is coming back from sleep. If it still has its simulation it
    // is marked to wake, which PushScene does at the next step; without one, PushScene builds it.
    // Its place in cloths_ is kept in both cases.
    if (c->world_ == this) {
        c->waking_ = c->asleep_ && c->sim_;
        c->asleep_ = false;
        return;
    }
    if (c->world_) return;
    c->world_ = this;
    cloths_.push_back(c);
}

void PhysicsWorld::Sleep(Cloth* c) { c->Sleep(*bullet_); }

void PhysicsWorld::Unregister(Cloth* c) {
    c->Release(*bullet_);
    c->world_ = nullptr;
    EraseValue(cloths_, c);
}

void PhysicsWorld::Register(Rope* r) {
    // Works as for cloth: a sleeping rope keeps its place in the list and its simulation, and only
    // the flags change until the next step.
    if (r->world_ == this) {
        r->waking_ = r->asleep_ && r->sim_;
        r->asleep_ = false;
        return;
    }
    if (r->world_) return;
    r->world_ = this;
    ropes_.push_back(r);
}

void PhysicsWorld::Sleep(Rope* r) { r->Sleep(*bullet_); }

void PhysicsWorld::Unregister(Rope* r) {
    r->Release(*bullet_);
    r->world_ = nullptr;
    EraseValue(ropes_, r);
}

void PhysicsWorld::Register(ClothWind* w) {
    if (w->world_) return;
    w->world_ = this;
    winds_.push_back(w);
}

void PhysicsWorld::Unregister(ClothWind* w) {
    w->world_ = nullptr;
    EraseValue(winds_, w);
}

// ---- placing colliders -----------------------------------------------------------------------------

void PhysicsWorld::Queue(ColliderProxy* p) {
    // The flag keeps a collider from entering the queue twice, for example when it is enabled and
    // its body is registered before the same flush.
    if (p->queued) return;
    p->queued = true;
    pending_.push_back(p);
}

void PhysicsWorld::QueueSubtree(GameObject* go) {
    // Inactive children are searched too, and those that have not joined this world are then left
    // out by the check on world_.
    for (Collider* c : go->GetComponentsInChildren<Collider>(true))
        if (c->world_ == this) Queue(c->proxy_);
}

// The nearest object up the hierarchy that carries one of this world's bodies. The world has few bodies
// and a level has many colliders, so each ancestor is compared with the bodies' objects rather than
// searched for a Rigidbody component (a cast per component per ancestor, per collider placed).
BodyProxy* PhysicsWorld::FindBody(const Transform* from) const {
    if (bodies_.empty()) return nullptr;
    for (const Transform* t = from; t; t = t->parent())
        for (const auto& b : bodies_)
            if (b->rb->transform() == t) return b.get();
    return nullptr;
}

void PhysicsWorld::Place(ColliderProxy* p) {
    // Placing starts by undoing any earlier placement, so the same call serves a new collider, one
    // that changes body and one that switches between solid and trigger.
    Unplace(p);
    BodyProxy* body = FindBody(p->collider->transform());
    // Stored only after Unplace, which goes by the trigger state the collider was placed with to
    // find the list it is in. PushScene later compares this copy with isTrigger to notice a
    // switch.
    p->header.trigger = p->collider->isTrigger;
    p->body = body;
    p->Capture();
    p->BuildShape();
    // A solid under a body gets no Bullet object of its own; it becomes part of the body's shape.
    // The body leaves Bullet until FlushPending rebuilds it, so no step may run between the two.
    if (body && !p->trigger()) {
        body->solids.push_back(p);
        body->Release(*bullet_);
        body->dirty = bodiesDirty_ = true;
    } else {
        p->header.body = body;
        if (body) body->triggers.push_back(p);
        int group = body ? kGroupBodyTrigger : (p->trigger() ? kGroupStaticTrigger : kGroupStatic);
        p->CreateObject(*bullet_, group);
        if (!body && !p->trigger()) WakeRestingAround(p);  // something new to lie on or be pushed by
    }
    p->placed = true;
}

void PhysicsWorld::Unplace(ColliderProxy* p) {
    if (!p->placed) return;
    // This has to come before DestroyObject, because the area to wake is read from the object's
    // bounds.
    if (!p->body && !p->trigger()) WakeRestingAround(p);  // what lay on it falls
    p->DestroyObject(*bullet_);
    if (BodyProxy* body = p->body) {
        if (p->trigger()) {
            EraseValue(body->triggers, p);
        } else {
            // The body's shape holds this collider's: take the body out of Bullet until it is rebuilt.
            EraseValue(body->solids, p);
            body->Release(*bullet_);
            body->dirty = bodiesDirty_ = true;
        }
    }
    p->body = nullptr;
    p->header.body = nullptr;
    p->placed = false;
}

void PhysicsWorld::FlushPending() {
    if (!pending_.empty()) {
        // The queue is swapped out and each flag cleared before placing, so a collider queued from
        // then on lands in a fresh list instead of the one being walked.
        std::vector<ColliderProxy*> queued;
        queued.swap(pending_);
        for (ColliderProxy* p : queued) {
            p->queued = false;
            Place(p);
        }
    }
    // Bodies are rebuilt after all placing is done, so each is built once per flush: three new
    // solids under one body mark it dirty three times but cost a single rebuild.
    if (bodiesDirty_) {
        bodiesDirty_ = false;
        for (auto& b : bodies_)
            if (b->dirty) b->Rebuild(*bullet_);
    }
}

// ---- a step ----------------------------------------------------------------------------------------

void PhysicsWorld::AfterFixedUpdate() { Step(Time::fixedDeltaTime()); }

void PhysicsWorld::Step(float dt) {
    // A call made while a step is under way is ignored, as is a step of no or negative length.
    if (stepping_ || dt <= 0) return;
    stepping_ = true;
    FlushPending();
    PushScene(dt);
    TriggerSink sink(triggers_);
    // The pass has to be open before Bullet steps, since overlaps are reported through the sink
    // during the step. DeliverTriggerEvents closes it and compares.
    triggers_.BeginPass();
    bullet_->Step(dt, sink);
    PullScene();
    bullet_->TidyBroadphase();
    stepping_ = false;
    DeliverTriggerEvents();
}

void PhysicsWorld::SyncStatic(ColliderProxy* p) {
    // A static collider that moves away must not leave sleeping bodies hanging where it was.
    bool wakes = !p->body && !p->trigger();
    btVector3 mn, mx;
    if (wakes) {
        p->object->getCollisionShape()->getAabb(p->object->getWorldTransform(), mn, mx);
        bullet_->WakeBodiesIn(mn, mx);
    }
    if (wakes) WakeRestingIn(mn, mx);
    p->SyncObject(*bullet_);
    // The bounds are taken again at the new place. A platform moved from x 0..2 to x 5..7 wakes
    // what rested on it at the old spot and what it now touches at the new one.
    if (wakes) {
        p->object->getCollisionShape()->getAabb(p->object->getWorldTransform(), mn, mx);
        bullet_->WakeBodiesIn(mn, mx);
        WakeRestingIn(mn, mx);
    }
}

void PhysicsWorld::WakeRestingAround(const ColliderProxy* p) {
    // A solid that is part of a body has no object and so no bounds of its own; there is nothing
    // to do for it here.
    if (!p->object) return;
    btVector3 lo, hi;
    p->object->getCollisionShape()->getAabb(p->object->getWorldTransform(), lo, hi);
    WakeRestingIn(lo, hi);
}

void PhysicsWorld::WakeRestingIn(const btVector3& lo, const btVector3& hi) {
    for (Cloth* c : cloths_)
        if (!c->asleep_) c->WakeIn(FromBt(lo), FromBt(hi));
    for (Rope* r : ropes_)
        if (!r->asleep_) r->WakeIn(FromBt(lo), FromBt(hi));
}

// A body moves this step if it is awake and kinematic (pushed by its transform) or on the move.
void PhysicsWorld::WakeRestingNearMovingBodies() {
    // Squared, to compare with length2() without a square root. A dynamic body counts as still
    // only when both its linear and its angular speed are below the limit.
    constexpr btScalar kMoving = SoftRest::kStillSpeed * SoftRest::kStillSpeed;  // a resting body shivers slower
    const bool anyResting = std::any_of(cloths_.begin(), cloths_.end(), [](const Cloth* c) { return c->resting(); }) ||
                            std::any_of(ropes_.begin(), ropes_.end(), [](const Rope* r) { return r->resting(); });
    if (!anyResting) return;
    for (const auto& b : bodies_) {
        const btRigidBody* rb = b->bullet();
        // A body has no Bullet counterpart while it is taken out or not yet built.
        if (!rb || !rb->isActive()) continue;
        if (!b->kinematic() && rb->getLinearVelocity().length2() < kMoving && rb->getAngularVelocity().length2() < kMoving)
            continue;
        btVector3 lo, hi;
        rb->getAabb(lo, hi);
        WakeRestingIn(lo, hi);
    }
}

void PhysicsWorld::PushScene(float dt) {
    // Read anew each step, so a change made through Physics::setGravity takes hold at the next
    // step.
    bullet_->SetGravity(Physics::gravity());
    for (std::size_t i = 0; i < colliders_.size(); ++i) {
        ColliderProxy* p = colliders_[i].get();
        if (p->collider->isTrigger != p->trigger()) {
            Place(p);  // a solid turned trigger or back: it changes group, and maybe leaves its body's shape
            continue;
        }
        // Solids of a body have no object and are skipped; they travel with the body, which is
        // pushed below.
        if (p->object && p->Changed()) SyncStatic(p);
    }
    // Place may just have taken a body out of Bullet to change its shape, and the body must be
    // back before its pose and forces are pushed.
    if (bodiesDirty_) FlushPending();
    for (auto& b : bodies_) {
        if (b->NeedsRebuild()) b->Rebuild(*bullet_);
        b->PushBeforeStep(*bullet_);
    }
    // Cloth and rope whose object is being destroyed leave the world at once: they are gone before the
    // frame is drawn, and a step that meets a freshly built level would otherwise work out, cell by cell,
    // how the old level's pieces lie on every new shape under them.
    WakeRestingNearMovingBodies();
    // Worked out once, so every cloth meets the same air in this step. The winds draw their random
    // numbers before the cloths do, and the order of draws has to stay fixed for runs to repeat.
    const Cloth::Air air = WindsThisStep();
    for (Cloth* c : cloths_) {
        if (c->asleep_) continue;
        if (c->gameObject()->IsBeingDestroyed()) {
            c->Release(*bullet_);
            continue;
        }
        // A cloth without a simulation is built from scratch; one that slept is put back with the
        // simulation it kept. Both get the nearest body above them, or null, since bodies may have
        // come or gone meanwhile.
        if (!c->sim_) c->Build(*bullet_, FindBody(c->transform()));
        else if (c->waking_) c->Wake(*bullet_, FindBody(c->transform()));
        c->BeforeStep(dt, air, RandomVector());
    }
    for (Rope* r : ropes_) {
        if (r->asleep_) continue;
        if (r->gameObject()->IsBeingDestroyed()) {
            r->Release(*bullet_);
            continue;
        }
        if (!r->sim_) r->Build(*bullet_, FindBody(r->transform()));
        else if (r->waking_) r->Wake(*bullet_, FindBody(r->transform()));
        r->BeforeStep(dt);
    }
}

void PhysicsWorld::PullScene() {
    for (auto& b : bodies_) {
        if (!b->PullAfterStep()) continue;
        // The solids moved with their body, so their shapes are captured again for queries to find
        // them at the new pose. The triggers have Bullet objects of their own, which must be moved
        // as well.
        for (ColliderProxy* p : b->solids) p->Capture();
        for (ColliderProxy* p : b->triggers)
            if (p->Changed()) p->SyncObject(*bullet_);
    }
    for (Cloth* c : cloths_)
        if (c->sim_ && !c->asleep_) c->AfterStep();
    for (Rope* r : ropes_)
        if (r->sim_ && !r->asleep_) r->AfterStep();
}

void PhysicsWorld::SyncTransforms() {
    // Flushing first gives every queued collider a place, captured where its transform is now, so
    // the loop has only those moved since their last capture left to handle.
    FlushPending();
    for (auto& p : colliders_) {
        if (!p->placed || !p->Changed()) continue;
        if (p->object) SyncStatic(p.get());
        else p->Capture();  // a body's solid: queries see it where it is; the body follows next step
    }
}

// ---- trigger events --------------------------------------------------------------------------------

bool PhysicsWorld::Alive(const Collider* c, uint64_t serial, Handle handle) {
    // The handle is resolved first because the collider may be gone, and its fields may be read
    // only once it is known to exist. The serial then catches one disabled and enabled again:
    // registered as 5 and later as 9, it no longer matches the pair.
    return Object::Resolve(handle) && c->proxy_ && c->proxy_->serial == serial;
}

void PhysicsWorld::DeliverTriggerEvents() {
    triggers_.EndPass(ended_, started_);
    // Ends first: leaving one zone and entering the next in the same step reads in that order.
    for (const TriggerPair& pair : ended_) Notify(pair, false);
    for (const TriggerPair& pair : started_) Notify(pair, true);
}

void PhysicsWorld::Notify(const TriggerPair& pair, bool enter) {
    // The components of a's object are told about b first, then those of b's object about a.
    Collider* sides[2][2] = {{pair.a, pair.b}, {pair.b, pair.a}};
    for (auto& side : sides) {
        Collider* self = side[0];
        Collider* other = side[1];
        GameObject* go = self->gameObject();
        // Index loop: a callback may add components; one that disables either collider ends the event.
        for (std::size_t i = 0; i < go->components().size(); ++i) {
            // Checked again before each callback, since the one before may have destroyed or
            // disabled either collider. It returns rather than breaks, so the other side is not
            // told either.
            if (!Alive(pair.a, pair.serialA, pair.handleA) || !Alive(pair.b, pair.serialB, pair.handleB)) return;
            Component* c = go->components()[i].get();
            if (!c->isActiveAndEnabled()) continue;
            if (enter) c->OnTriggerEnter(other);
            else c->OnTriggerExit(other);
        }
    }
}

// ---- wind and the world's own random numbers -------------------------------------------------------

float PhysicsWorld::RandomUnit() {
    // An xorshift generator: a state of zero would stay zero for good, so the seed must not be
    // zero. The top 24 bits, which a float holds exactly, are spread over -1 to 1: 0 gives -1 and
    // 16777215 gives about 1.
    random_ ^= random_ << 13;
    random_ ^= random_ >> 17;
    random_ ^= random_ << 5;
    return static_cast<float>(random_ >> 8) * (2.0f / 16777215.0f) - 1.0f;
}

Vector3 PhysicsWorld::RandomVector() {
    // Each part is drawn on its own, so the vectors fill a cube rather than a ball and can be up
    // to about 1.73 long.
    float x = RandomUnit();
    float y = RandomUnit();
    float z = RandomUnit();
    return {x, y, z};
}

Cloth::Air PhysicsWorld::WindsThisStep() {
    Cloth::Air air;
    for (ClothWind* w : winds_) {
        // A disabled wind takes no random number, so switching one off shifts the numbers that
        // everything after it draws.
        if (!w->isActiveAndEnabled()) continue;
        air.wind += w->Acceleration(RandomUnit());
        air.steady += w->SteadyAcceleration();
        // Sizes are added so that opposite signs do not cancel: turbulences of 3 and -2 give a
        // reach of 5, not 1.
        air.gustReach += std::fabs(w->turbulence);
    }
    return air;
}

// ---- queries ---------------------------------------------------------------------------------------

bool PhysicsWorld::Raycast(Vector3 origin, Vector3 direction, float maxDistance, uint32_t layerMask,
                           bool hitTriggers, RaycastHit* hit) {
    FlushPending();
    // With a unit direction, distances come out in world units however long the given vector was.
    // An infinite maxDistance becomes kMaxRayLength.
    Vector3 dir = direction.normalized();
    float reach = std::min(maxDistance, kMaxRayLength);
    // Written as a negation so that a NaN length is refused along with a negative one. A length of
    // 0 is allowed.
    if (dir == Vector3::zero() || !(reach >= 0)) return false;

    // best is both the answer so far and the length of ray still worth testing. With a reach of
    // 100, a hit at 12 cuts the ray to 12, and a shape 30 away no longer counts.
    struct Nearest : BulletWorld::Visitor {
        Vector3 origin, dir;
        uint32_t mask;
        bool triggers;
        float best;
        ColliderProxy* found = nullptr;
        Vector3 normal;
        void Visit(const btCollisionObject* o) override {
            ForEachCollider(o, mask, triggers, [&](ColliderProxy* p) {
                float d;
                Vector3 n;
                if (!p->shape.Raycast(origin, dir, best, d, n)) return;
                // Equal distances go to the earlier collider, so the answer never depends on tree order.
                if (found && d == best && p->serial > found->serial) return;
                best = d;
                normal = n;
                found = p;
            });
        }
    } nearest;
    nearest.origin = origin;
    nearest.dir = dir;
    nearest.mask = layerMask;
    nearest.triggers = hitTriggers;
    nearest.best = reach;
    bullet_->RayTest(origin, origin + dir * reach, nearest);
    if (!nearest.found) return false;
    // A caller that only wants yes or no passes null. On a miss the hit is left untouched.
    if (hit) *hit = MakeHit(*nearest.found, origin, dir, nearest.best, nearest.normal);
    return true;
}

void PhysicsWorld::RaycastAll(Vector3 origin, Vector3 direction, float maxDistance, uint32_t layerMask,
                              bool hitTriggers, std::vector<RaycastHit>& hits) {
    // Emptied before the checks, so a refused ray leaves no results from an earlier call.
    hits.clear();
    FlushPending();
    Vector3 dir = direction.normalized();
    float reach = std::min(maxDistance, kMaxRayLength);
    if (dir == Vector3::zero() || !(reach >= 0)) return;

    // Unlike the nearest search, reach stays fixed, so no hit shortens the ray for the others. A
    // body with several solids gives one entry for each solid that is hit.
    struct Every : BulletWorld::Visitor {
        Vector3 origin, dir;
        uint32_t mask;
        bool triggers;
        float reach;
        std::vector<std::pair<ColliderProxy*, RaycastHit>> found;
        void Visit(const btCollisionObject* o) override {
            ForEachCollider(o, mask, triggers, [&](ColliderProxy* p) {
                float d;
                Vector3 n;
                if (p->shape.Raycast(origin, dir, reach, d, n)) found.emplace_back(p, MakeHit(*p, origin, dir, d, n));
            });
        }
    } every;
    every.origin = origin;
    every.dir = dir;
    every.mask = layerMask;
    every.triggers = hitTriggers;
    every.reach = reach;
    bullet_->RayTest(origin, origin + dir * reach, every);
    // Bullet visits objects in tree order, so the hits are sorted by distance and ties by serial.
    // Distances 4, 2, 4 with serials 7, 9, 3 come out as serials 9, 3, 7.
    std::sort(every.found.begin(), every.found.end(), [](const auto& a, const auto& b) {
        return a.second.distance != b.second.distance ? a.second.distance < b.second.distance
                                                      : a.first->serial < b.first->serial;
    });
    for (auto& f : every.found) hits.push_back(f.second);
}

void PhysicsWorld::OverlapSphere(Vector3 center, float radius, uint32_t layerMask, bool hitTriggers,
                                 std::vector<Collider*>& found) {
    found.clear();
    FlushPending();
    // Refuses negative and NaN radii. A radius of 0 asks which colliders contain or touch the
    // point itself.
    if (!(radius >= 0)) return;

    struct Touching : BulletWorld::Visitor {
        Vector3 center;
        float radius;
        uint32_t mask;
        bool triggers;
        std::vector<ColliderProxy*> found;
        void Visit(const btCollisionObject* o) override {
            ForEachCollider(o, mask, triggers, [&](ColliderProxy* p) {
                // Squares are compared to avoid a root, and equality counts as touching: with
                // radius 2, a closest point exactly 2 away gives 4 <= 4 and is found.
                if ((p->shape.ClosestPoint(center) - center).sqrMagnitude() <= radius * radius) found.push_back(p);
            });
        }
    } touching;
    touching.center = center;
    touching.radius = radius;
    touching.mask = layerMask;
    touching.triggers = hitTriggers;
    // The box has the ball's full width on each side, so it misses nothing the ball reaches. What
    // lies only in its corners is turned away by the distance test in Visit.
    bullet_->BoxTest(Bounds(center, Vector3(2 * radius, 2 * radius, 2 * radius)), touching);
    // Serials rise with each registration, so this gives registration order, which neither the
    // tree nor colliders_ keeps.
    std::sort(touching.found.begin(), touching.found.end(),
              [](const ColliderProxy* a, const ColliderProxy* b) { return a->serial < b->serial; });
    for (ColliderProxy* p : touching.found) found.push_back(p->collider);
}

}  // namespace loom
