// PhysicsWorld: the physics of one scene, run by the engine inside each fixed step (after FixedUpdate).
//
// A step, in this order:
//   1. colliders and bodies enabled, disabled or resized since the last step take their places;
//   2. the scene goes to Bullet: moved static colliders and triggers, kinematic bodies, dynamic bodies the
//      game moved by hand, gathered forces and velocities, anchored cloth and rope points;
//   3. Bullet steps once by the fixed step (0.02 s), with no sub-steps, so runs repeat exactly; its
//      collision pass also finds the trigger overlaps, at the poses the step starts from (everything the
//      game placed in step 2; dynamic bodies where the last step left them);
//   4. Bullet goes back to the scene: dynamic bodies' poses and velocities, cloth meshes, rope lines;
//   5. OnTriggerExit, then OnTriggerEnter, are delivered to every enabled component of both objects,
//      pair by pair in registration order. No callback runs while Bullet is busy, so a callback may
//      destroy, disable or add anything.
//
// Colliders, bodies, cloths, ropes and winds join the world of their own scene when enabled (a template's
// hidden scene has none). The world picks up what its scene already holds when it is made, and must go
// before its engine does. Current() is the world made last, which Physics' queries use.
#pragma once

#include <cstdint>
#include <memory>
#include <vector>

#include "platform/core/EngineContext.h"
#include "platform/core/EngineSystem.h"
#include "platform/math/Vector3.h"
#include "platform/physics/Cloth.h"
#include "platform/physics/RaycastHit.h"
#include "platform/physics/TriggerTracker.h"

class btVector3;

namespace loom {

class BulletWorld;
class Cloth;
class ClothWind;
class Collider;
class Engine;
class GameObject;
class Rigidbody;
class Rope;
class Scene;
class Transform;
struct BodyProxy;
struct ColliderProxy;

class PhysicsWorld final : public EngineSystem {
public:
    // Joins the engine's systems and takes in the colliders and bodies its scene already has.
    explicit PhysicsWorld(Engine& engine);
    ~PhysicsWorld() override;
    PhysicsWorld(const PhysicsWorld&) = delete;
    PhysicsWorld& operator=(const PhysicsWorld&) = delete;

    static PhysicsWorld* Current();
    // The world of a scene, or null (a template's hidden scene has none).
    static PhysicsWorld* Of(const Scene* scene);
    Scene& scene() const { return scene_; }

    void AfterFixedUpdate() override;
    // One physics step of dt seconds (the engine passes Time::fixedDeltaTime()).
    void Step(float dt);
    // Places new colliders and moves every collider and kinematic body to its transform now.
    void SyncTransforms();

    // Queries (see Physics).
    bool Raycast(Vector3 origin, Vector3 direction, float maxDistance, uint32_t layerMask, bool hitTriggers,
                 RaycastHit* hit);
    void RaycastAll(Vector3 origin, Vector3 direction, float maxDistance, uint32_t layerMask, bool hitTriggers,
                    std::vector<RaycastHit>& hits);
    void OverlapSphere(Vector3 center, float radius, uint32_t layerMask, bool hitTriggers,
                       std::vector<Collider*>& found);

    // Overlaps of trigger pairs as of the last step, in registration order.
    const std::vector<TriggerPair>& triggerOverlaps() const { return triggers_.overlaps(); }
    std::size_t colliderCount() const { return colliders_.size(); }
    // Heap blocks Bullet has taken since the program started (benches show that a steady step takes none).
    static long long bulletAllocations();
    std::size_t bodyCount() const { return bodies_.size(); }

private:
    EngineContext& context_ = EngineContext::Current();  // the context it was made in, whose list it joins
    friend class Collider;
    friend class Rigidbody;
    friend class Cloth;
    friend class Rope;
    friend class ClothWind;

    void Register(Collider* c);
    void Unregister(Collider* c);
    void Register(Rigidbody* rb);
    void Unregister(Rigidbody* rb);
    // A registered cloth or rope that is disabled sleeps (its soft body out of the world, kept); enabled
    // again, it wakes at the next step at rest where its object then is, without being built anew.
    void Register(Cloth* c);
    void Unregister(Cloth* c);
    void Sleep(Cloth* c);
    void Register(Rope* r);
    void Unregister(Rope* r);
    void Sleep(Rope* r);
    void Register(ClothWind* w);
    void Unregister(ClothWind* w);
    void AdoptSceneContents(GameObject* go);

    // Placing colliders in the world (step 1).
    void Queue(ColliderProxy* p);
    void FlushPending();
    void Place(ColliderProxy* p);
    void Unplace(ColliderProxy* p);
    // The registered body nearest above (or on) a transform's object.
    BodyProxy* FindBody(const Transform* t) const;
    void QueueSubtree(GameObject* go);

    void PushScene(float dt);
    void SyncStatic(ColliderProxy* p);
    // Resting cloth and rope within reach of what moves this step wake up.
    void WakeRestingNearMovingBodies();
    void WakeRestingIn(const btVector3& lo, const btVector3& hi);
    void WakeRestingAround(const ColliderProxy* p);
    void PullScene();
    void DeliverTriggerEvents();
    static bool Alive(const Collider* c, uint64_t serial, Handle handle);
    void Notify(const TriggerPair& pair, bool enter);
    // The winds' acceleration this step (one draw of the world's numbers per wind) and what it is drawn from.
    Cloth::Air WindsThisStep();
    Vector3 RandomVector();
    float RandomUnit();

    Engine& engine_;
    Scene& scene_;
    std::unique_ptr<BulletWorld> bullet_;
    std::vector<std::unique_ptr<ColliderProxy>> colliders_;
    std::vector<std::unique_ptr<BodyProxy>> bodies_;
    std::vector<ColliderProxy*> pending_;
    std::vector<Cloth*> cloths_;
    std::vector<Rope*> ropes_;
    std::vector<ClothWind*> winds_;
    bool bodiesDirty_ = false;         // some body needs building before the next step or query
    uint64_t nextSerial_ = 1;
    uint32_t random_ = 0x9E3779B9u;  // the world's own generator: physics never draws from Random
    TriggerTracker triggers_;
    std::vector<TriggerPair> ended_, started_;
    bool stepping_ = false;
};

}  // namespace loom
