// ClothWind: joining the physics world, and its acceleration.
#include "platform/physics/ClothWind.h"

#include "platform/core/Transform.h"
#include "platform/physics/PhysicsWorld.h"
#include "platform/data/Reflect.h"

namespace loom {

// Registers the wind with its scene's physics world while enabled, if there is one, and turns its
// settings into an acceleration.
ClothWind::~ClothWind() {
    if (world_) world_->Unregister(this);
}

void ClothWind::OnEnable() {
    if (PhysicsWorld* w = PhysicsWorld::Of(scene())) w->Register(this);
}

void ClothWind::OnDisable() {
    if (world_) world_->Unregister(this);
}

// With mainStrength 3, turbulence 1 and u -0.5 the strength is 2.5; a negative sum blows
// backwards.
Vector3 ClothWind::Acceleration(float u) const { return transform()->forward() * (mainStrength + turbulence * u); }

Vector3 ClothWind::SteadyAcceleration() const { return transform()->forward() * mainStrength; }

}  // namespace loom

LOOM_COMPONENT(loom::ClothWind) {
    r.Field("mainStrength", &loom::ClothWind::mainStrength);
    r.Field("turbulence", &loom::ClothWind::turbulence);
}
