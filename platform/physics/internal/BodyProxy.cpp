// BodyProxy: building a Rigidbody's Bullet body and syncing it with its transform around each step.
#include "platform/physics/internal/BodyProxy.h"

#include <algorithm>

#include "platform/core/GameObject.h"
#include "platform/physics/Collider.h"
#include "platform/physics/Physics.h"
#include "platform/physics/Rigidbody.h"
#include "platform/physics/internal/ColliderProxy.h"

namespace loom {

namespace {
// Builds a Bullet body from a Rigidbody and its solid colliders, and carries state both ways
// around each step. Rebuild makes the shape, motion state and body; NeedsRebuild tells when they
// are out of date. PushBeforeStep, which needs a built body, hands over moves, velocities and
// forces, and PullAfterStep writes the result back. The stored matrix links the two: it is the
// last pose both sides agreed on, so a difference means the transform was moved from outside.
constexpr float kMinMass = 1e-6f;
constexpr float kPlaceholderRadius = 0.05f;  // a body without solids still needs a shape to integrate
}  // namespace

// Multiplies the local matrices from the solid's object up to, but not including, the body's, so a
// solid on the body's own object gives identity. Only local poses enter, so moving the body itself
// leaves the result exactly equal.
Matrix4x4 RelativeToBody(const ColliderProxy& solid, const BodyProxy& body) {
    const Transform* top = body.rb->transform();
    Matrix4x4 m = Matrix4x4::identity();
    for (const Transform* t = solid.collider->transform(); t && t != top; t = t->parent())
        m = Matrix4x4::TRS(t->localPosition(), t->localRotation(), t->localScale()) * m;
    return m;
}

BodyProxy::BodyProxy(Rigidbody* r) : rb(r), handle(r->handle()) {
    header.kind = ProxyHeader::Kind::Body;
    header.gameObject = r->gameObject();
    header.body = this;
    header.owner = this;
}

BodyProxy::~BodyProxy() = default;

BodyProxy::Settings BodyProxy::Current() const {
    Settings s;
    s.mass = std::max(rb->mass, kMinMass);
    s.drag = rb->drag;
    s.angularDrag = rb->angularDrag;
    s.useGravity = rb->useGravity;
    s.isKinematic = rb->isKinematic;
    s.freezeRotation = rb->freezeRotation;
    return s;
}

// Position and rotation only: Bullet's rigid poses carry no scale, so a change of scale goes
// through NeedsRebuild instead.
btTransform BodyProxy::ObjectFrame() const {
    const Transform* t = rb->transform();
    return ToBt(t->position(), t->rotation());
}

// The body goes first, because it points to the motion state and the shape.
void BodyProxy::Release(BulletWorld& world) {
    if (body) world.Remove(body.get());
    body.reset();
    motion.reset();
    ownShape.reset();
}

void BodyProxy::Rebuild(BulletWorld& world) {
    Release(world);
    Settings s = Current();
    btTransform frame = ObjectFrame();
    btTransform toLocal = frame.inverse();
    for (ColliderProxy* solid : solids) {
        solid->Capture();
        solid->relative = RelativeToBody(*solid, *this);
        solid->BuildShape();
    }
    builtScale = rb->transform()->lossyScale();

    btCollisionShape* shape = nullptr;
    offset = btTransform::getIdentity();
    if (solids.size() == 1) {
        shape = solids[0]->btShape.get();
        // Bullet puts a body's centre of mass at its origin, here the solid's frame. If that sits
        // 1 unit above the object, offset is 1 up.
        offset = toLocal * solids[0]->Frame();
    } else if (solids.size() > 1) {
        auto compound = std::make_unique<btCompoundShape>(true, static_cast<int>(solids.size()));
        // The compound only points to the solids' shapes, so they must outlive it. offset stays
        // identity here, which puts the centre of mass at the object's origin.
        for (ColliderProxy* solid : solids) compound->addChildShape(toLocal * solid->Frame(), solid->btShape.get());
        shape = compound.get();
        ownShape = std::move(compound);
    } else {
        ownShape = std::make_unique<btSphereShape>(kPlaceholderRadius);
        shape = ownShape.get();
    }

    float mass = s.isKinematic ? 0.0f : s.mass;
    btVector3 inertia(0, 0, 0);
    if (mass > 0) shape->calculateLocalInertia(mass, inertia);
    motion = std::make_unique<btDefaultMotionState>(frame * offset);
    body = std::make_unique<btRigidBody>(btRigidBody::btRigidBodyConstructionInfo(mass, motion.get(), shape, inertia));
    body->setUserPointer(&header);
    header.dynamic = !s.isKinematic;
    if (s.isKinematic) {
        body->setCollisionFlags(body->getCollisionFlags() | btCollisionObject::CF_KINEMATIC_OBJECT);
        body->setActivationState(DISABLE_DEACTIVATION);
    }
    built = s;
    // Must come before AddBody: a Bullet world gives a dynamic body its own gravity on entry
    // unless the flag set here forbids it.
    ApplySettings();
    // Without solids it touches nothing (group 0 meets no group) but still falls and flies.
    world.AddBody(body.get(), solids.empty() ? 0 : kGroupBody);
    if (!s.isKinematic) {
        // A new Bullet body starts at rest; the velocities kept in the Rigidbody carry its motion
        // across a rebuild.
        body->setLinearVelocity(ToBt(rb->velocity_));
        body->setAngularVelocity(ToBt(rb->angularVelocity_));
    }
    matrix = rb->transform()->localToWorldMatrix();
    dirty = false;
}

void BodyProxy::ApplySettings() {
    Settings s = Current();
    body->setDamping(std::clamp(s.drag, 0.0f, 1.0f), std::clamp(s.angularDrag, 0.0f, 1.0f));
    if (s.useGravity) {
        body->setFlags(body->getFlags() & ~BT_DISABLE_WORLD_GRAVITY);
        body->setGravity(ToBt(Physics::gravity()));
    } else {
        body->setFlags(body->getFlags() | BT_DISABLE_WORLD_GRAVITY);
        body->setGravity(btVector3(0, 0, 0));
    }
    body->setAngularFactor(s.freezeRotation ? 0.0f : 1.0f);
    // mass and isKinematic are not copied to built: they take a rebuild, and NeedsRebuild must
    // still see the difference.
    built.drag = s.drag;
    built.angularDrag = s.angularDrag;
    built.useGravity = s.useGravity;
    built.freezeRotation = s.freezeRotation;
}

bool BodyProxy::NeedsRebuild() const {
    if (dirty || !body) return true;
    Settings s = Current();
    if (s.mass != built.mass || s.isKinematic != built.isKinematic) return true;
    if (rb->transform()->lossyScale() != builtScale) return true;
    for (const ColliderProxy* solid : solids) {
        if (solid->collider->params() != solid->params) return true;
        // Solids on the body's own object are skipped, as their relative matrix is always
        // identity.
        if (solid->collider->gameObject() != rb->gameObject() && RelativeToBody(*solid, *this) != solid->relative)
            return true;
    }
    return false;
}

void BodyProxy::PushBeforeStep(BulletWorld& world) {
    if (!(Current() == built)) ApplySettings();
    const Matrix4x4& now = rb->transform()->localToWorldMatrix();
    if (built.isKinematic) {
        // Bullet reads the motion state at the start of the step and works out the body's velocity, so a
        // kinematic body pushes what it moves into.
        motion->setWorldTransform(ObjectFrame() * offset);
        matrix = now;
    } else {
        if (now != matrix) {
            btTransform f = ObjectFrame() * offset;
            body->setWorldTransform(f);
            body->setInterpolationWorldTransform(f);
            motion->setWorldTransform(f);
            world.UpdateAabb(body.get());
            matrix = now;
            body->activate(true);
        }
        if (rb->velocityChanged_) body->setLinearVelocity(ToBt(rb->velocity_));
        if (rb->angularVelocityChanged_) body->setAngularVelocity(ToBt(rb->angularVelocity_));
        // Bullet divides by the mass again: 5 units/s² on 2 kg becomes a force of 10, which adds
        // 0.1 units per second over 0.02 s.
        Vector3 force = rb->pendingForce_ + rb->pendingAcceleration_ * built.mass;
        if (force != Vector3::zero()) body->applyCentralForce(ToBt(force));
        btVector3 torque = ToBt(rb->pendingTorque_);
        if (rb->pendingAngularAcceleration_ != Vector3::zero())
            torque += body->getInvInertiaTensorWorld().inverse() * ToBt(rb->pendingAngularAcceleration_);
        if (!torque.isZero()) body->applyTorque(torque);
        if (rb->velocityChanged_ || rb->angularVelocityChanged_ || rb->wakeRequested_ || force != Vector3::zero() ||
            !torque.isZero())
            body->activate(true);
    }
    rb->velocityChanged_ = rb->angularVelocityChanged_ = rb->wakeRequested_ = false;
    // Cleared for kinematic bodies too, so nothing gathered counts twice or waits until the body
    // turns dynamic.
    rb->pendingForce_ = rb->pendingAcceleration_ = rb->pendingTorque_ = rb->pendingAngularAcceleration_ = Vector3::zero();
}

// Returns false only for a sleeping dynamic body, whose transform is left untouched.
bool BodyProxy::PullAfterStep() {
    rb->sleeping_ = false;
    if (!built.isKinematic) {
        if (!body->isActive()) {
            rb->sleeping_ = true;
            rb->velocity_ = rb->angularVelocity_ = Vector3::zero();
            return false;
        }
        // Takes off the offset that Rebuild put on, to get from Bullet's body origin back to the
        // object's.
        btTransform f = body->getWorldTransform() * offset.inverse();
        Transform* t = rb->transform();
        t->SetPositionAndRotation(FromBt(f.getOrigin()), FromBt(f.getRotation()));
        // Read back after the write, so the next PushBeforeStep does not take the step's own
        // motion for a teleport.
        matrix = t->localToWorldMatrix();
    }
    rb->velocity_ = FromBt(body->getLinearVelocity());
    rb->angularVelocity_ = FromBt(body->getAngularVelocity());
    return true;
}

}  // namespace loom
