// BodyProxy: what the physics world keeps for one registered Rigidbody — the Bullet body built from its
// solid colliders (one collider's own shape, or a compound of several), the colliders that move with it,
// and the settings and pose it was built and last synced with.
//
// A body whose one collider sits off its object's origin keeps that offset: Bullet moves the collider's
// frame, the transform gets the object's frame back.
//
// Internal to platform/physics (includes Bullet).
#pragma once

#include <memory>
#include <vector>

#include "platform/core/Object.h"
#include "platform/math/Matrix4x4.h"
#include "platform/physics/internal/BulletWorld.h"

namespace loom {

class Rigidbody;
struct ColliderProxy;

struct BodyProxy {
    explicit BodyProxy(Rigidbody* rb);
    ~BodyProxy();

    ProxyHeader header;
    Rigidbody* rb;
    Handle handle;
    std::size_t index = 0;                 // its place in the world's list
    std::vector<ColliderProxy*> solids;    // its non-trigger colliders; compound child i is solids[i]
    std::vector<ColliderProxy*> triggers;  // trigger colliders that move with it (own objects)
    bool dirty = true;                     // its shape or settings need a rebuild before the next step

    // Builds (or rebuilds) the Bullet body from the solids and the Rigidbody's settings.
    void Rebuild(BulletWorld& world);
    void Release(BulletWorld& world);
    // The settings or a solid's size or place below the body changed since the build.
    bool NeedsRebuild() const;

    // Before a step: a kinematic body goes where its transform is; a dynamic one is teleported if the
    // game moved its transform, and gets the velocities and forces gathered since the last step.
    void PushBeforeStep(BulletWorld& world);
    // After a step: a dynamic body's pose goes to its transform, its velocities to the Rigidbody.
    // Returns whether its colliders may have moved (awake, or kinematic).
    bool PullAfterStep();

    btRigidBody* bullet() const { return body.get(); }
    bool kinematic() const { return built.isKinematic; }

private:
    struct Settings {
        float mass = 1, drag = 0, angularDrag = 0;
        bool useGravity = true, isKinematic = false, freezeRotation = false;
        bool operator==(const Settings&) const = default;
    };
    Settings Current() const;
    btTransform ObjectFrame() const;
    void ApplySettings();

    std::unique_ptr<btCollisionShape> ownShape;  // the compound, or a small ball for a body without solids
    std::unique_ptr<btDefaultMotionState> motion;
    std::unique_ptr<btRigidBody> body;
    btTransform offset = btTransform::getIdentity();  // the body's frame relative to its object's
    Matrix4x4 matrix;                                 // the object's localToWorld as last synced
    Vector3 builtScale;                               // the object's lossy scale when built
    Settings built;
};

// A collider's pose below the object of the body it belongs to, from the local poses between them.
Matrix4x4 RelativeToBody(const ColliderProxy& solid, const BodyProxy& body);

}  // namespace loom
