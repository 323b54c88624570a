// ColliderProxy: a collider's Bullet shape and own collision object, synced from its transform.
#include "platform/physics/internal/ColliderProxy.h"

#include <algorithm>

#include "platform/core/GameObject.h"
#include "platform/physics/Collider.h"

namespace loom {

namespace {

// Bullet keeps a margin inside boxes; a thin box gets a thinner one so its outside stays exact.
constexpr float kBoxMargin = 0.04f;

std::unique_ptr<btCollisionShape> MakeShape(const ColliderShape& s) {
    switch (s.kind) {
        case ColliderKind::Box: {
            auto box = std::make_unique<btBoxShape>(ToBt(s.halfExtents));
            float smallest = std::min({s.halfExtents.x, s.halfExtents.y, s.halfExtents.z});
            box->setMargin(std::min(kBoxMargin, smallest * 0.5f));
            return box;
        }
        case ColliderKind::Sphere: return std::make_unique<btSphereShape>(s.radius);
        case ColliderKind::Capsule:
            if (s.halfSegment <= 0) return std::make_unique<btSphereShape>(s.radius);
            switch (s.axis) {
                case 0: return std::make_unique<btCapsuleShapeX>(s.radius, 2 * s.halfSegment);
                case 2: return std::make_unique<btCapsuleShapeZ>(s.radius, 2 * s.halfSegment);
                default: return std::make_unique<btCapsuleShape>(s.radius, 2 * s.halfSegment);
            }
    }
    return nullptr;
}

bool SameSize(const ColliderShape& a, const ColliderShape& b) {
    return a.kind == b.kind && a.halfExtents == b.halfExtents && a.radius == b.radius &&
           a.halfSegment == b.halfSegment && a.axis == b.axis;
}

}  // namespace

ColliderProxy::ColliderProxy(Collider* c, uint64_t s)
    : collider(c), transform(c->transform()), handle(c->handle()), serial(s) {
    header.kind = ProxyHeader::Kind::Collider;
    header.gameObject = c->gameObject();
    header.owner = this;
}

ColliderProxy::~ColliderProxy() = default;

void ColliderProxy::Capture() {
    params = collider->params();
    matrix = transform->localToWorldMatrix();
    seenChange = transform->changeCount();
    shape = ColliderShape::FromParams(params, *transform);
}

void ColliderProxy::BuildShape() { btShape = MakeShape(shape); }

void ColliderProxy::CreateObject(BulletWorld& world, int group) {
    object = std::make_unique<btCollisionObject>();
    object->setCollisionShape(btShape.get());
    object->setWorldTransform(Frame());
    object->setInterpolationWorldTransform(Frame());
    object->setUserPointer(&header);
    int flags = object->getCollisionFlags();
    if (header.trigger) flags |= btCollisionObject::CF_NO_CONTACT_RESPONSE;
    if (!body) {
        // A static collider sleeps: the broadphase re-boxes it only when the world sees it move.
        flags |= btCollisionObject::CF_STATIC_OBJECT;
        object->setActivationState(ISLAND_SLEEPING);
    } else {
        object->setActivationState(DISABLE_DEACTIVATION);
    }
    object->setCollisionFlags(flags);
    world.AddObject(object.get(), group);
}

void ColliderProxy::DestroyObject(BulletWorld& world) {
    if (!object) return;
    world.Remove(object.get());
    object.reset();
}

void ColliderProxy::SyncObject(BulletWorld& world) {
    ColliderShape before = shape;
    Capture();
    if (!SameSize(before, shape)) {
        // A new shape under an object the broadphase knows: take it out and back in, so no pair keeps
        // state made for the old shape.
        int group = object->getBroadphaseHandle()->m_collisionFilterGroup;
        world.Remove(object.get());
        BuildShape();
        object->setCollisionShape(btShape.get());
        object->setWorldTransform(Frame());
        object->setInterpolationWorldTransform(Frame());
        world.AddObject(object.get(), group);
        return;
    }
    object->setWorldTransform(Frame());
    object->setInterpolationWorldTransform(Frame());
    world.UpdateAabb(object.get());
}

}  // namespace loom
