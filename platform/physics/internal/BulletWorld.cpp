// BulletWorld: Bullet set-up, filtering, stepping, the trigger pass and broadphase walks.
#include "platform/physics/internal/BulletWorld.h"

#include <BulletSoftBody/btSoftBodyRigidBodyCollisionConfiguration.h>

#include <algorithm>

#include "platform/core/GameObject.h"
#include "platform/physics/Physics.h"
#include "platform/physics/internal/BulletHeap.h"

namespace loom {

int MaskOf(int group) {
    switch (group) {
        case kGroupStatic: return kGroupBody | kGroupBodyTrigger | kGroupSoft;
        case kGroupStaticTrigger: return kGroupBody | kGroupBodyTrigger;
        case kGroupBody: return kGroupStatic | kGroupStaticTrigger | kGroupBody | kGroupBodyTrigger | kGroupSoft;
        case kGroupBodyTrigger: return kGroupStatic | kGroupStaticTrigger | kGroupBody | kGroupBodyTrigger;
        case kGroupSoft: return kGroupStatic | kGroupBody | kGroupSoft;
        default: return 0;
    }
}

namespace {

// Bullet's blocks come from our own heap from the start: no Bullet library makes a block before main, so
// every block Bullet gives back was one of ours.
[[maybe_unused]] const bool kHeapInstalled = [] {
    BulletHeap::Install();
    return true;
}();

// Whether two objects may meet at all, beyond their groups: never a body with its own colliders, never a
// cloth or rope with the colliders of its own object or of the body it moves with, never two things that
// nothing moves (unless one is a trigger), never layers the game keeps apart.
bool Meets(const ProxyHeader& a, const ProxyHeader& b) {
    if (a.body && a.body == b.body) return false;
    bool soft = a.kind == ProxyHeader::Kind::Soft || b.kind == ProxyHeader::Kind::Soft;
    if (soft && a.gameObject == b.gameObject) return false;
    if (!a.trigger && !b.trigger && !a.dynamic && !b.dynamic) return false;
    return Physics::LayersCollide(a.gameObject->layer(), b.gameObject->layer());
}

const btCollisionObject* ObjectOf(const btBroadphaseProxy* p) {
    return static_cast<const btCollisionObject*>(p->m_clientObject);
}

struct RayCallback : btBroadphaseRayCallback {
    RayCallback(const btVector3& from, const btVector3& to, BulletWorld::Visitor& v) : visitor(v) {
        btVector3 dir = (to - from).normalized();
        for (int i = 0; i < 3; ++i) {
            m_rayDirectionInverse[i] = dir[i] == btScalar(0) ? btScalar(BT_LARGE_FLOAT) : btScalar(1) / dir[i];
            m_signs[i] = m_rayDirectionInverse[i] < 0;
        }
        m_lambda_max = dir.dot(to - from);
    }
    bool process(const btBroadphaseProxy* proxy) override {
        visitor.Visit(ObjectOf(proxy));
        return true;
    }
    BulletWorld::Visitor& visitor;
};

struct BoxCallback : btBroadphaseAabbCallback {
    explicit BoxCallback(BulletWorld::Visitor& v) : visitor(v) {}
    bool process(const btBroadphaseProxy* proxy) override {
        visitor.Visit(ObjectOf(proxy));
        return true;
    }
    BulletWorld::Visitor& visitor;
};

struct WakeCallback : btBroadphaseAabbCallback {
    bool process(const btBroadphaseProxy* proxy) override {
        auto* o = const_cast<btCollisionObject*>(ObjectOf(proxy));
        if (!o->isStaticOrKinematicObject() && !o->isActive()) o->activate(true);
        return true;
    }
};

}  // namespace

class BulletWorld::Dispatcher : public btCollisionDispatcher {
public:
    Dispatcher(btCollisionConfiguration* config, BulletWorld* owner) : btCollisionDispatcher(config), owner_(owner) {}
    BulletWorld* owner() const { return owner_; }

private:
    BulletWorld* owner_;
};

class BulletWorld::Filter : public btOverlapFilterCallback {
public:
    bool needBroadphaseCollision(btBroadphaseProxy* p0, btBroadphaseProxy* p1) const override {
        if (!(p0->m_collisionFilterGroup & p1->m_collisionFilterMask) ||
            !(p1->m_collisionFilterGroup & p0->m_collisionFilterMask))
            return false;
        const ProxyHeader* a = HeaderOf(ObjectOf(p0));
        const ProxyHeader* b = HeaderOf(ObjectOf(p1));
        return a && b && Meets(*a, *b);
    }
};

BulletWorld::BulletWorld()
    : config_(std::make_unique<btSoftBodyRigidBodyCollisionConfiguration>()),
      dispatcher_(std::make_unique<Dispatcher>(config_.get(), this)),
      broadphase_(std::make_unique<btDbvtBroadphase>()),
      filter_(std::make_unique<Filter>()),
      solver_(std::make_unique<btSequentialImpulseConstraintSolver>()) {
    dispatcher_->setNearCallback(&BulletWorld::NearCallback);
    broadphase_->getOverlappingPairCache()->setOverlapFilterCallback(filter_.get());
    world_ = std::make_unique<btSoftRigidDynamicsWorld>(dispatcher_.get(), broadphase_.get(), solver_.get(),
                                                        config_.get());
    // Static colliders sleep and are refreshed one by one when they move; only moving things are
    // re-boxed every step, so thousands of props cost nothing while they stand still.
    world_->setForceUpdateAllAabbs(false);
    // Cloth meets rigid shapes through a cache of distance cells per shape, each cell 3 voxels a side and
    // worked out (64 distance queries, about 100 µs) the first time a cloth point comes near that part of
    // that shape. Bullet's 0.25 voxels made a piece thrown onto a newly built level fill 8 to 13 cells in
    // one step, over a millisecond; at 0.5 it fills a quarter as many. On a box face the distance is
    // exact at any voxel size, and over a box edge the cloth rests as it did at 0.25
    // (tests/unit/physics/ClothTest.cpp). Round shapes and boxes smaller than a cell are met less
    // closely: a patch sinks 0.14 into a sphere of radius 0.5 (0.06 before), and a box 0.5 wide thrown
    // through a hanging patch moves it 0.25 (0.6 before); what a thrown piece lands on in play, the
    // track, is large boxes.
    constexpr btScalar kClothVoxel = 0.5;
    btSparseSdf<3>& sdf = softInfo().m_sparsesdf;
    sdf.Initialize();
    sdf.setDefaultVoxelsz(kClothVoxel);
    sdf.Reset();
}

BulletWorld::~BulletWorld() = default;

long long BulletWorld::allocations() { return BulletHeap::allocations(); }

void BulletWorld::AddObject(btCollisionObject* o, int group) {
    world_->addCollisionObject(o, group, MaskOf(group));
    ++addedSinceTidy_;
}

void BulletWorld::AddBody(btRigidBody* b, int group) {
    world_->addRigidBody(b, group, MaskOf(group));
    ++addedSinceTidy_;
}

void BulletWorld::AddSoft(btSoftBody* s) {
    world_->addSoftBody(s, kGroupSoft, MaskOf(kGroupSoft));
    ++addedSinceTidy_;
}

void BulletWorld::TakeOutSoft(btSoftBody* s) { world_->removeSoftBody(s); }

void BulletWorld::PutBackSoft(btSoftBody* s) {
    for (int i = 0; i < s->m_nodes.size(); ++i) {
        btSoftBody::Node& node = s->m_nodes[i];
        node.m_q = node.m_x;
        node.m_v.setZero();
        node.m_f.setZero();
    }
    s->resetLinkRestLengths();
    s->transform(btTransform::getIdentity());  // bounds, normals and link constants from the new places
    AddSoft(s);
}

void BulletWorld::TidyBroadphase() {
    // New objects reach Bullet's static tree within two broadphase passes, which a step has made.
    // The tidy waits one step: the step that places a new level runs in the frame that built it, which
    // has enough to do.
    constexpr int kManyNew = 64;
    const bool due = tidyDue_;
    tidyDue_ = addedSinceTidy_ >= kManyNew;
    if (tidyDue_) addedSinceTidy_ = 0;
    if (!due) return;
    // A top-down split down to groups of this many leaves, each group then paired up bottom-up. Bullet's
    // own optimize() pairs up groups of up to 128 bottom-up, which costs the cube of the group's size:
    // half a millisecond for one level's hundred props, in the frame that starts the level. Splitting
    // down to 16 costs a few microseconds and gives rays as short a walk.
    constexpr int kBottomUpBelow = 16;
    auto* dbvt = static_cast<btDbvtBroadphase*>(broadphase_.get());
    for (btDbvt& set : dbvt->m_sets) set.optimizeTopDown(kBottomUpBelow);
}

void BulletWorld::Remove(btCollisionObject* o) {
    world_->removeCollisionObject(o);
    Forget(o->getCollisionShape());
}

void BulletWorld::Forget(const btCollisionShape* shape) {
    if (!shape) return;
    forgotten_.push_back(shape);
    if (shape->isCompound()) {
        const auto* compound = static_cast<const btCompoundShape*>(shape);
        for (int i = 0; i < compound->getNumChildShapes(); ++i) Forget(compound->getChildShape(i));
    }
}

void BulletWorld::DropForgottenCells() {
    if (forgotten_.empty()) return;
    btSparseSdf<3>& sdf = softInfo().m_sparsesdf;
    if (sdf.ncells > 0) {
        std::sort(forgotten_.begin(), forgotten_.end());
        for (int i = 0; i < sdf.cells.size(); ++i) {
            btSparseSdf<3>::Cell** link = &sdf.cells[i];
            while (btSparseSdf<3>::Cell* cell = *link) {
                if (std::binary_search(forgotten_.begin(), forgotten_.end(), cell->pclient)) {
                    *link = cell->next;
                    delete cell;
                    --sdf.ncells;
                } else {
                    link = &cell->next;
                }
            }
        }
    }
    forgotten_.clear();
}

void BulletWorld::SetGravity(Vector3 g) {
    if (FromBt(world_->getGravity()) == g) return;
    world_->setGravity(ToBt(g));
    softInfo().m_gravity = ToBt(g);
}

void BulletWorld::Step(float dt, OverlapSink& triggers) {
    // No sub-steps and no interpolation: exactly one step of dt, so the same inputs give the same world.
    DropForgottenCells();
    sink_ = &triggers;
    world_->stepSimulation(dt, 0, dt);
    sink_ = nullptr;
    // The cloth's distance-field cache is swept now and then, not every step: a sweep walks the whole
    // cell table (thousands of buckets) even when no cloth moves. The cells hold distances worked out
    // from the shapes alone, so when a cell goes changes nothing the cloth does.
    constexpr int kStepsPerSweep = 32;
    if (++stepsSinceSweep_ >= kStepsPerSweep) {
        stepsSinceSweep_ = 0;
        softInfo().m_sparsesdf.GarbageCollect();
    }
}

void BulletWorld::WakeBodiesIn(const btVector3& mn, const btVector3& mx) {
    WakeCallback wake;
    broadphase_->aabbTest(mn, mx, wake);
}

void BulletWorld::NearCallback(btBroadphasePair& pair, btCollisionDispatcher& dispatcher, const btDispatcherInfo& info) {
    BulletWorld* self = static_cast<Dispatcher&>(dispatcher).owner();
    const ProxyHeader* a = HeaderOf(ObjectOf(pair.m_pProxy0));
    const ProxyHeader* b = HeaderOf(ObjectOf(pair.m_pProxy1));
    // Layers are checked again here so that a change to the layer table applies to pairs that exist.
    if (!a || !b || !Meets(*a, *b)) return;
    if (a->trigger || b->trigger) {
        if (self->sink_) self->ProcessTriggerPair(pair, info);
    } else {
        btCollisionDispatcher::defaultNearCallback(pair, dispatcher, info);
    }
}

void BulletWorld::ProcessTriggerPair(btBroadphasePair& pair, const btDispatcherInfo& info) {
    const btCollisionObject* o0 = ObjectOf(pair.m_pProxy0);
    const btCollisionObject* o1 = ObjectOf(pair.m_pProxy1);
    btCollisionObjectWrapper w0(nullptr, o0->getCollisionShape(), o0, o0->getWorldTransform(), -1, -1);
    btCollisionObjectWrapper w1(nullptr, o1->getCollisionShape(), o1, o1->getWorldTransform(), -1, -1);
    if (!pair.m_algorithm) pair.m_algorithm = dispatcher_->findAlgorithm(&w0, &w1, nullptr, BT_CONTACT_POINT_ALGORITHMS);
    if (!pair.m_algorithm) return;

    // Only this pass's contacts count: points kept from an earlier pass could outlive the overlap.
    manifolds_.resize(0);
    pair.m_algorithm->getAllContactManifolds(manifolds_);
    for (int i = 0; i < manifolds_.size(); ++i) manifolds_[i]->clearManifold();

    btManifoldResult result(&w0, &w1);
    pair.m_algorithm->processCollision(&w0, &w1, info, &result);

    manifolds_.resize(0);
    pair.m_algorithm->getAllContactManifolds(manifolds_);
    for (int i = 0; i < manifolds_.size(); ++i) {
        const btPersistentManifold* m = manifolds_[i];
        for (int j = 0; j < m->getNumContacts(); ++j) {
            const btManifoldPoint& pt = m->getContactPoint(j);
            if (pt.getDistance() < 0) sink_->Overlap(m->getBody0(), pt.m_index0, m->getBody1(), pt.m_index1);
        }
    }
}

void BulletWorld::RayTest(Vector3 from, Vector3 to, Visitor& visitor) {
    RayCallback cb(ToBt(from), ToBt(to), visitor);
    broadphase_->rayTest(ToBt(from), ToBt(to), cb);
}

void BulletWorld::BoxTest(const Bounds& box, Visitor& visitor) {
    BoxCallback cb(visitor);
    broadphase_->aabbTest(ToBt(box.min()), ToBt(box.max()), cb);
}

}  // namespace loom
