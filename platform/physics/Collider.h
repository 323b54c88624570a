// Collider: the solid (or, as a trigger, the volume) of a scene object, following its transform with
// scale. Box, sphere and capsule colliders derive from it and only describe their shape.
//
// A collider joins the physics world of its scene when enabled and leaves it when disabled or destroyed.
// Without a Rigidbody in its object or above it, it is static: other bodies collide with it and the
// world follows it when its transform is moved. With one, it is part of that body's shape. Which body it
// belongs to is settled when it (or a Rigidbody above it) is enabled or disabled; moved under another
// body by SetParent, it joins that body when it is next enabled.
//
// Triggers (isTrigger) push nothing; they report OnTriggerEnter / OnTriggerExit to every enabled component
// of both objects when an overlap starts and ends, after the physics step. A pair reports only if at least
// one of the two colliders belongs to a Rigidbody (kinematic counts): two static colliders never do, which
// keeps the level's many props free. Overlapping means sharing some space: touching faces do not count.
//
// A collider that is disabled, deactivated or destroyed leaves its overlaps without any OnTriggerExit, on
// either side: the one that goes is switched off (its OnDisable has run), and the one that stays would be
// told about a collider it can no longer use. Destroy takes effect at the end of the frame, so until then
// the collider still overlaps and hears events. Enabled again inside a trigger, it enters it anew.
#pragma once

#include <cstdint>

#include "platform/core/Component.h"
#include "platform/math/Bounds.h"
#include "platform/math/Vector3.h"
#include "platform/physics/ColliderShape.h"

namespace loom {

class PhysicsWorld;
class Rigidbody;
struct ColliderProxy;

class Collider : public Component {
public:
    ~Collider() override;

    // Data fields.
    Vector3 center;          // the shape's centre in the object's own space
    bool isTrigger = false;

    // The world box around the collider where its transform is now.
    Bounds bounds() const { return worldShape().bounds(); }
    // The point of the collider nearest to `point` (the point itself when inside).
    Vector3 ClosestPoint(Vector3 point) const { return worldShape().ClosestPoint(point); }
    // The point of the bounding box nearest to `point`.
    Vector3 ClosestPointOnBounds(Vector3 point) const { return bounds().ClosestPoint(point); }
    // The Rigidbody this collider moves with (its own object's, or the nearest above), or null.
    Rigidbody* attachedRigidbody() const;

    // The shape in its object's space, and carried into the world by the current transform.
    virtual ColliderShape::Params params() const = 0;
    ColliderShape worldShape() const;

protected:
    void OnEnable() override;
    void OnDisable() override;

private:
    friend class PhysicsWorld;
    PhysicsWorld* world_ = nullptr;   // the world it is registered with
    ColliderProxy* proxy_ = nullptr;  // its physics-side state, owned by the world
};

}  // namespace loom
