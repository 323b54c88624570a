// ColliderProxy: what the physics world keeps for one registered collider — its Bullet shape, its own
// collision object when it has one (static colliders and triggers; a body's solid colliders are part of
// the body instead), and the pose and parameters it was last synced with, so that a step can tell
// whether the game moved or resized it.
//
// Internal to platform/physics (includes Bullet).
#pragma once

#include <cstdint>
#include <memory>

#include "platform/core/Object.h"
#include "platform/core/Transform.h"
#include "platform/math/Matrix4x4.h"
#include "platform/physics/Collider.h"
#include "platform/physics/ColliderShape.h"
#include "platform/physics/internal/BulletWorld.h"

namespace loom {

class Collider;
class Transform;
struct BodyProxy;

struct ColliderProxy {
    ColliderProxy(Collider* c, uint64_t serial);
    ~ColliderProxy();

    ProxyHeader header;            // for its own collision object
    Collider* collider;
    const Transform* transform;    // the collider's, kept to save a walk through its object per step
    Handle handle;                 // the collider's, to tell a live collider from a released one
    uint64_t serial;               // registration order: the order trigger events come in
    std::size_t index = 0;         // its place in the world's list
    BodyProxy* body = nullptr;     // the body it belongs to, once placed
    bool placed = false;           // in the world: as its own object or as part of a body
    bool queued = false;           // waiting to be (re)placed before the next step or query

    ColliderShape::Params params;  // as last synced
    Matrix4x4 matrix;              // its transform's localToWorld as last synced
    uint32_t seenChange = 0;       // the transform's change count when matrix was last compared
    Matrix4x4 relative;            // a body's solid: its pose below the body's object, as built
    ColliderShape shape;           // world solid as last synced; queries test this
    std::unique_ptr<btCollisionShape> btShape;
    std::unique_ptr<btCollisionObject> object;

    bool trigger() const { return header.trigger; }
    // The transform, the parameters or the trigger flag differ from the last sync. Every static collider
    // is asked this every step, so it stays inline: a transform whose change count has not moved is not
    // looked at, and one that was touched but ends where it was (set to the same pose) is not a change.
    bool Changed() {
        if (transform->changeCount() != seenChange) {
            const Matrix4x4& now = transform->localToWorldMatrix();
            seenChange = transform->changeCount();
            if (now != matrix) return true;
        }
        return collider->params() != params || collider->isTrigger != header.trigger;
    }
    // Takes params, matrix and world shape from the collider as it is now.
    void Capture();
    // Makes the Bullet shape for the captured sizes.
    void BuildShape();
    btTransform Frame() const { return ToBt(shape.position, shape.rotation); }

    // Its own collision object, in the given broadphase group.
    void CreateObject(BulletWorld& world, int group);
    void DestroyObject(BulletWorld& world);
    // Moves its own object to where the collider is now, re-shaping it when its size changed.
    void SyncObject(BulletWorld& world);
};

}  // namespace loom
