// ClothWind: a directional wind for every cloth in the scene. It blows along its object's forward axis
// with an acceleration of `mainStrength` (units per second²), varied each step by up to ±`turbulence`.
// The game sets mainStrength at run time (the character's fall raises it, landing drops it to 0).
#pragma once

#include "platform/core/Component.h"
#include "platform/math/Vector3.h"

namespace loom {

class PhysicsWorld;

class ClothWind final : public Component {
public:
    ~ClothWind() override;

    // Data fields.
    float mainStrength = 1.0f;
    float turbulence = 0.0f;

    // Its acceleration for a variation `u` in [-1, 1].
    Vector3 Acceleration(float u) const;
    // Its acceleration without the step's variation.
    Vector3 SteadyAcceleration() const;

protected:
    void OnEnable() override;
    void OnDisable() override;

private:
    friend class PhysicsWorld;
    PhysicsWorld* world_ = nullptr;
};

}  // namespace loom
