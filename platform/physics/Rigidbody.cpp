// Rigidbody: joining the physics world, and gathering velocities and forces for the next step.
#include "platform/physics/Rigidbody.h"

#include <algorithm>

#include "platform/physics/PhysicsWorld.h"
#include "platform/data/Reflect.h"

namespace loom {

// Holds a body's velocities and the pushes gathered between physics steps; nothing here calls
// Bullet. Enabling registers the component with its scene's world, and disabling or destroying it
// takes it out again. The setters and AddForce leave values and flags that
// BodyProxy::PushBeforeStep reads and clears before the next step.
Rigidbody::~Rigidbody() {
    if (world_) world_->Unregister(this);
}

void Rigidbody::OnEnable() {
    if (PhysicsWorld* w = PhysicsWorld::Of(scene())) w->Register(this);
}

void Rigidbody::OnDisable() {
    if (world_) world_->Unregister(this);
}

// The getter returns the new value at once; the flag makes the next PushBeforeStep overwrite
// Bullet's velocity with it.
void Rigidbody::setVelocity(Vector3 v) {
    velocity_ = v;
    velocityChanged_ = true;
}

void Rigidbody::setAngularVelocity(Vector3 w) {
    angularVelocity_ = w;
    angularVelocityChanged_ = true;
}

void Rigidbody::AddForce(Vector3 force, ForceKind mode) {
    if (isKinematic) return;
    switch (mode) {
        case ForceKind::Force: pendingForce_ += force; break;
        case ForceKind::Acceleration: pendingAcceleration_ += force; break;
        // An impulse of 6 on 2 kg adds 3 units per second at once, and a second impulse before the
        // step builds on that.
        case ForceKind::Impulse: setVelocity(velocity_ + force / std::max(mass, 1e-6f)); break;
        case ForceKind::VelocityChange: setVelocity(velocity_ + force); break;
    }
    wakeRequested_ = true;
}

void Rigidbody::AddTorque(Vector3 torque, ForceKind mode) {
    if (isKinematic) return;
    switch (mode) {
        case ForceKind::Force: pendingTorque_ += torque; break;
        case ForceKind::Acceleration: pendingAngularAcceleration_ += torque; break;
        // Spin impulses are taken per unit of mass, like a velocity change spread over the body.
        case ForceKind::Impulse: setAngularVelocity(angularVelocity_ + torque / std::max(mass, 1e-6f)); break;
        case ForceKind::VelocityChange: setAngularVelocity(angularVelocity_ + torque); break;
    }
    wakeRequested_ = true;
}

void Rigidbody::WakeUp() { wakeRequested_ = true; }

}  // namespace loom

LOOM_COMPONENT(loom::Rigidbody) {
    r.Field("mass", &loom::Rigidbody::mass);
    r.Field("drag", &loom::Rigidbody::drag);
    r.Field("angularDrag", &loom::Rigidbody::angularDrag);
    r.Field("useGravity", &loom::Rigidbody::useGravity);
    r.Field("isKinematic", &loom::Rigidbody::isKinematic);
    r.Field("freezeRotation", &loom::Rigidbody::freezeRotation);
}
