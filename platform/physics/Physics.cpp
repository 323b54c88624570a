// Physics: queries on the current world and the layer table.
#include "platform/physics/Physics.h"

#include "platform/physics/PhysicsWorld.h"

namespace loom {

// Bit b of entry a says whether layers a and b meet. IgnoreLayerCollision writes both halves of a
// pair, which lets LayersCollide read a single entry.
uint32_t Physics::collisionMatrix_[32] = {
    ~0u, ~0u, ~0u, ~0u, ~0u, ~0u, ~0u, ~0u, ~0u, ~0u, ~0u, ~0u, ~0u, ~0u, ~0u, ~0u,
    ~0u, ~0u, ~0u, ~0u, ~0u, ~0u, ~0u, ~0u, ~0u, ~0u, ~0u, ~0u, ~0u, ~0u, ~0u, ~0u,
};

// With no current world this returns false. `hit` is filled in only on success, so after a miss it
// still holds what the caller had there.
bool Physics::Raycast(Vector3 origin, Vector3 direction, RaycastHit& hit, float maxDistance, uint32_t layerMask,
                      bool hitTriggers) {
    PhysicsWorld* w = PhysicsWorld::Current();
    return w && w->Raycast(origin, direction, maxDistance, layerMask, hitTriggers, &hit);
}

// The null hit tells the world to skip building a RaycastHit, for callers that need just a yes or
// no.
bool Physics::Raycast(Vector3 origin, Vector3 direction, float maxDistance, uint32_t layerMask, bool hitTriggers) {
    PhysicsWorld* w = PhysicsWorld::Current();
    return w && w->Raycast(origin, direction, maxDistance, layerMask, hitTriggers, nullptr);
}

bool Physics::Raycast(const Ray& ray, RaycastHit& hit, float maxDistance, uint32_t layerMask, bool hitTriggers) {
    return Raycast(ray.origin, ray.direction, hit, maxDistance, layerMask, hitTriggers);
}

std::vector<RaycastHit> Physics::RaycastAll(Vector3 origin, Vector3 direction, float maxDistance,
                                            uint32_t layerMask, bool hitTriggers) {
    std::vector<RaycastHit> hits;
    if (PhysicsWorld* w = PhysicsWorld::Current()) w->RaycastAll(origin, direction, maxDistance, layerMask, hitTriggers, hits);
    return hits;
}

std::vector<Collider*> Physics::OverlapSphere(Vector3 center, float radius, uint32_t layerMask, bool hitTriggers) {
    std::vector<Collider*> found;
    if (PhysicsWorld* w = PhysicsWorld::Current()) w->OverlapSphere(center, radius, layerMask, hitTriggers, found);
    return found;
}

// Layers outside 0 to 31 are dropped before the shifts, which would be undefined for them.
// Ignoring layers 3 and 5 gives a = 8 and b = 32: bit 5 is cleared in entry 3 and bit 3 in entry
// 5. Passing the same layer twice changes that layer's meeting with itself.
void Physics::IgnoreLayerCollision(int layer1, int layer2, bool ignore) {
    if (layer1 < 0 || layer1 > 31 || layer2 < 0 || layer2 > 31) return;
    uint32_t a = 1u << layer1, b = 1u << layer2;
    if (ignore) {
        collisionMatrix_[layer1] &= ~b;
        collisionMatrix_[layer2] &= ~a;
    } else {
        collisionMatrix_[layer1] |= b;
        collisionMatrix_[layer2] |= a;
    }
}

bool Physics::GetIgnoreLayerCollision(int layer1, int layer2) { return !LayersCollide(layer1, layer2); }

// Worth calling after moving transforms and before a query in the same frame, since a query by
// itself places newly queued colliders but doesn't pick up later moves.
void Physics::SyncTransforms() {
    if (PhysicsWorld* w = PhysicsWorld::Current()) w->SyncTransforms();
}

}  // namespace loom
