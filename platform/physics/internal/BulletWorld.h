// BulletWorld: the Bullet side of the physics world — one soft-rigid dynamics world stepped once per
// fixed step, the collision filtering (groups, layers, one body's own colliders), the trigger pass that
// finds which trigger volumes overlap what after a step, and broadphase walks for queries.
//
// Internal to platform/physics: only its .cpp files include this header; public headers never name a
// Bullet type, so the game cannot reach Bullet.
//
// Trigger volumes live in the same broadphase as everything else but carry no contact response. During a
// step the narrowphase skips every pair that involves a trigger, so triggers cost the solver nothing;
// after the step one extra pass runs the narrowphase on trigger pairs only, from fresh contacts (stale
// points from an earlier step never count), at the poses the step ended with.
#pragma once

#include <BulletSoftBody/btSoftBody.h>
#include <BulletSoftBody/btSoftRigidDynamicsWorld.h>
#include <btBulletDynamicsCommon.h>

#include <cstdint>
#include <memory>
#include <vector>

#include "platform/math/Bounds.h"
#include "platform/math/Quaternion.h"
#include "platform/math/Vector3.h"

namespace loom {

class GameObject;
struct BodyProxy;

inline btVector3 ToBt(Vector3 v) { return {v.x, v.y, v.z}; }
inline Vector3 FromBt(const btVector3& v) { return {v.x(), v.y(), v.z()}; }
inline btQuaternion ToBt(const Quaternion& q) { return {q.x, q.y, q.z, q.w}; }
inline Quaternion FromBt(const btQuaternion& q) { return {q.x(), q.y(), q.z(), q.w()}; }
inline btTransform ToBt(Vector3 p, const Quaternion& q) { return btTransform(ToBt(q), ToBt(p)); }

// Broadphase groups; each group's mask says which groups it may pair with.
enum CollisionGroup : int {
    kGroupStatic = 1 << 6,         // solid collider without a body
    kGroupStaticTrigger = 1 << 7,  // trigger without a body
    kGroupBody = 1 << 8,           // a rigid body's solid shape
    kGroupBodyTrigger = 1 << 9,    // trigger that moves with a body
    kGroupSoft = 1 << 10,          // cloth, rope
};
int MaskOf(int group);

// What a Bullet collision object stands for; its user pointer points here.
struct ProxyHeader {
    enum class Kind : uint8_t { Collider, Body, Soft };
    Kind kind = Kind::Collider;
    bool trigger = false;
    bool dynamic = false;              // moved by the solver (a dynamic body or a soft body)
    GameObject* gameObject = nullptr;  // layer and identity
    const BodyProxy* body = nullptr;   // the body it belongs to, so a body never meets its own triggers
    void* owner = nullptr;             // the ColliderProxy, BodyProxy or soft-body owner it heads
};

inline ProxyHeader* HeaderOf(const btCollisionObject* o) { return static_cast<ProxyHeader*>(o->getUserPointer()); }

class BulletWorld {
public:
    BulletWorld();
    ~BulletWorld();
    BulletWorld(const BulletWorld&) = delete;
    BulletWorld& operator=(const BulletWorld&) = delete;

    btSoftRigidDynamicsWorld& world() { return *world_; }
    btSoftBodyWorldInfo& softInfo() { return world_->getWorldInfo(); }

    void AddObject(btCollisionObject* o, int group);
    void AddBody(btRigidBody* b, int group);
    void AddSoft(btSoftBody* s);
    // A soft body whose object sleeps leaves the world and keeps everything it was built with; it comes
    // back with its nodes where the caller put them, at rest, its links as long as they now are (the
    // object may come back at another scale).
    void TakeOutSoft(btSoftBody* s);
    void PutBackSoft(btSoftBody* s);
    // Takes an object out of the world. Its shape may be deleted afterwards: the cloth's distance cells
    // worked out for it are dropped before the next step, so a new shape that Bullet happens to place at
    // the same address never reads the old one's distances.
    void Remove(btCollisionObject* o);

    void SetGravity(Vector3 g);
    // Heap blocks Bullet has taken since the program started.
    static long long allocations();
    // Receives each overlapping (trigger, other) pair found by a step. `child` is the index of the
    // touched child shape for a body with several colliders, -1 otherwise.
    struct OverlapSink {
        virtual ~OverlapSink() = default;
        virtual void Overlap(const btCollisionObject* a, int childA, const btCollisionObject* b, int childB) = 0;
    };
    // One solver step of exactly dt seconds. Trigger pairs are tested in the step's own collision pass,
    // at the poses the step starts from (what the scene pushed; dynamic bodies where the last step left
    // them), and reported to `triggers`. A second collision pass after the step would cost a broadphase
    // walk and, because every pass ages Bullet's moving-object stages, would send each moving collider
    // to the static tree and back (two heap blocks each) every step.
    void Step(float dt, OverlapSink& triggers);
    // After a step: one step after many objects have joined (a level was built), rebuilds the broadphase
    // trees top-down. Bullet files a new static object into its tree one by one, which leaves a long level's
    // tree deep and every ray slow.
    void TidyBroadphase();
    // Refreshes one object's broadphase box after its pose or shape changed.
    void UpdateAabb(btCollisionObject* o) { world_->updateSingleAabb(o); }
    // Wakes every sleeping dynamic body whose box touches the given box.
    void WakeBodiesIn(const btVector3& mn, const btVector3& mx);


    // Visits every object whose broadphase box the segment from–to, or the box, touches.
    struct Visitor {
        virtual ~Visitor() = default;
        virtual void Visit(const btCollisionObject* o) = 0;
    };
    void RayTest(Vector3 from, Vector3 to, Visitor& visitor);
    void BoxTest(const Bounds& box, Visitor& visitor);

private:
    class Dispatcher;
    class Filter;
    static void NearCallback(btBroadphasePair& pair, btCollisionDispatcher& dispatcher, const btDispatcherInfo& info);
    void ProcessTriggerPair(btBroadphasePair& pair, const btDispatcherInfo& info);
    void Forget(const btCollisionShape* shape);
    void DropForgottenCells();

    std::unique_ptr<btCollisionConfiguration> config_;
    std::unique_ptr<Dispatcher> dispatcher_;
    std::unique_ptr<btBroadphaseInterface> broadphase_;
    std::unique_ptr<Filter> filter_;
    std::unique_ptr<btConstraintSolver> solver_;
    std::unique_ptr<btSoftRigidDynamicsWorld> world_;
    OverlapSink* sink_ = nullptr;  // set only while a step runs
    int addedSinceTidy_ = 0;
    bool tidyDue_ = false;  // many joined before the last step: tidy after this one
    int stepsSinceSweep_ = 0;
    btManifoldArray manifolds_;
    std::vector<const btCollisionShape*> forgotten_;  // shapes taken out since the last step
};

}  // namespace loom
