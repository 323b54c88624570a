// Physics: the game's questions to the physics world of the running scene (PhysicsWorld::Current()) and
// its global settings.
//
// Queries see colliders where the last physics step left them; colliders added since then are placed
// where their transforms are now. SyncTransforms() brings every collider up to its transform at once.
// Queries skip trigger volumes unless hitTriggers is set, and skip the "Ignore Raycast" layer unless the
// mask names it. Layer masks come from LayerMask::GetMask({"StairClimb"}) or 1 << NameToLayer(name).
#pragma once

#include <cstdint>
#include <vector>

#include "platform/core/EngineContext.h"
#include "platform/core/LayerMask.h"
#include "platform/math/Mathf.h"
#include "platform/math/Ray.h"
#include "platform/math/Vector3.h"
#include "platform/physics/RaycastHit.h"

namespace loom {

class Collider;

class Physics {
public:
    // Every layer but "Ignore Raycast" (layer 2).
    static constexpr uint32_t kDefaultRaycastLayers = ~(1u << 2);

    // The nearest collider along the ray within maxDistance (world units) on the masked layers.
    static bool Raycast(Vector3 origin, Vector3 direction, RaycastHit& hit, float maxDistance = Mathf::Infinity,
                        uint32_t layerMask = kDefaultRaycastLayers, bool hitTriggers = false);
    static bool Raycast(Vector3 origin, Vector3 direction, float maxDistance = Mathf::Infinity,
                        uint32_t layerMask = kDefaultRaycastLayers, bool hitTriggers = false);
    static bool Raycast(const Ray& ray, RaycastHit& hit, float maxDistance = Mathf::Infinity,
                        uint32_t layerMask = kDefaultRaycastLayers, bool hitTriggers = false);
    // Every collider along the ray, nearest first.
    static std::vector<RaycastHit> RaycastAll(Vector3 origin, Vector3 direction, float maxDistance = Mathf::Infinity,
                                              uint32_t layerMask = kDefaultRaycastLayers, bool hitTriggers = false);
    // Every collider touching or inside the ball, in registration order.
    static std::vector<Collider*> OverlapSphere(Vector3 center, float radius,
                                                uint32_t layerMask = LayerMask::kAll, bool hitTriggers = false);

    // Units per second²; (0, -9.81, 0) unless the game sets it.
    static Vector3 gravity() { return gravity_->value; }
    static void setGravity(Vector3 g) { gravity_->value = g; }

    // Whether colliders of two layers meet at all (collisions and triggers). Every pair meets unless told.
    static void IgnoreLayerCollision(int layer1, int layer2, bool ignore = true);
    static bool GetIgnoreLayerCollision(int layer1, int layer2);
    static bool LayersCollide(int layer1, int layer2) {
        return (collisionMatrix_[layer1 & 31] & (1u << (layer2 & 31))) != 0;
    }

    // Moves every collider and kinematic body in the physics world to its transform now.
    static void SyncTransforms();

private:
    struct Gravity {
        Vector3 value{0.0f, -9.81f, 0.0f};
    };
    static inline PerContext<Gravity> gravity_;  // each engine context's
    static uint32_t collisionMatrix_[32];
};

}  // namespace loom
