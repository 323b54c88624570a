// Rigidbody: makes its object a body the physics world moves. Its shape is every non-trigger collider
// on its object and on children that have no Rigidbody of their own. Every fixed step the world reads a
// kinematic body from its transform and writes a dynamic body's pose back to its transform; moving a
// dynamic body's transform from code teleports it, keeping its velocity.
//
// Forces (AddForce) gather until the next physics step, where they change the velocity:
//   Force          Δv = force × fixed step ÷ mass   (continuous, on the next physics step)
//   Acceleration   Δv = force × fixed step
//   Impulse        Δv = force ÷ mass                (at once)
//   VelocityChange Δv = force                       (at once)
// Kinematic bodies ignore forces; a sleeping body wakes when pushed.
#pragma once

#include "platform/core/Component.h"
#include "platform/math/Vector3.h"

namespace loom {

class PhysicsWorld;
struct BodyProxy;

enum class ForceKind { Force, Acceleration, Impulse, VelocityChange };

class Rigidbody final : public Component {
public:
    ~Rigidbody() override;

    // Data fields.
    float mass = 1.0f;           // kilograms; values below 1e-6 count as 1e-6
    float drag = 0.0f;           // share of the velocity lost per second, 0..1
    float angularDrag = 0.05f;   // the same for the spin
    bool useGravity = true;
    bool isKinematic = false;    // moved by its transform only; pushes dynamic bodies, feels nothing
    bool freezeRotation = false; // never turns from contacts

    // Units per second, world space.
    Vector3 velocity() const { return velocity_; }
    void setVelocity(Vector3 v);
    // Radians per second about each world axis.
    Vector3 angularVelocity() const { return angularVelocity_; }
    void setAngularVelocity(Vector3 w);

    void AddForce(Vector3 force, ForceKind mode = ForceKind::Force);
    void AddTorque(Vector3 torque, ForceKind mode = ForceKind::Force);

    // A body at rest for a while sleeps (costs nothing) until something pushes it.
    bool IsSleeping() const { return sleeping_; }
    void WakeUp();

protected:
    void OnEnable() override;
    void OnDisable() override;

private:
    friend class PhysicsWorld;
    friend struct BodyProxy;

    PhysicsWorld* world_ = nullptr;
    BodyProxy* proxy_ = nullptr;  // owned by the world

    Vector3 velocity_, angularVelocity_;
    bool velocityChanged_ = false, angularVelocityChanged_ = false;
    // Gathered for the next step: force (N) and acceleration (units/s²), torque and angular acceleration.
    Vector3 pendingForce_, pendingAcceleration_, pendingTorque_, pendingAngularAcceleration_;
    bool sleeping_ = false;
    bool wakeRequested_ = false;
};

}  // namespace loom
