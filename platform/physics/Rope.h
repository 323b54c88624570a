// Rope: a length of yarn simulated as a Bullet soft-body rope from `startPoint` to `endPoint` (in the
// object's space, scale included) in `segments` links. It falls, drapes over rigid colliders and comes to
// rest on them (not on the colliders of its own object or of the body it moves with: a yarn piece's own
// box leaves it alone); a pinned end follows the object's transform. After each step its points go to the
// LineRenderer on its object (one is added when the object has none), which draws it.
//
// Colour: with useColorOverride on, the rope draws in overrideColor through its renderer's property block
// ("_Color"), whatever its material says. SetColor turns the override on with a colour at once; changing
// the two fields directly takes effect at the next physics step.
#pragma once

#include <memory>
#include <vector>

#include "platform/core/Component.h"
#include "platform/math/Color.h"
#include "platform/math/Vector3.h"

namespace loom {

class BulletWorld;
struct BodyProxy;
class PhysicsWorld;

class Rope final : public Component {
public:
    Rope();
    ~Rope() override;

    // Data fields.
    Vector3 startPoint{0.0f, 0.0f, -0.5f};
    Vector3 endPoint{0.0f, 0.0f, 0.5f};
    int segments = 16;
    float mass = 0.1f;          // the whole rope, kilograms
    float stiffness = 0.9f;     // 0..1
    float radius = 0.03f;       // world units: collision thickness, and half the drawn width
    bool pinStart = false;
    bool pinEnd = false;
    bool useColorOverride = false;
    Color overrideColor = Color::white();

    void SetColor(Color c);

    // The simulated points in world space, start to end (empty before the first physics step).
    const std::vector<Vector3>& points() const { return worldPoints_; }
    // Length along the points now.
    float currentLength() const;

protected:
    void Awake() override;
    void OnEnable() override;
    void OnDisable() override;

private:
    friend class PhysicsWorld;
    struct Sim;

    // `hangsFrom` is the body the object moves with, if any: the soft body never collides with it.
    void Build(BulletWorld& world, const BodyProxy* hangsFrom);
    void ForgetBody(const BodyProxy* body);
    void Release(BulletWorld& world);
    // Back from sleep: straight and at rest between its end points where the object now is.
    void Wake(BulletWorld& world, const BodyProxy* hangsFrom);
    void Sleep(BulletWorld& world);
    // At rest (see internal/SoftRest.h), and woken by something moving within the box [lo, hi].
    bool resting() const;
    void WakeIn(Vector3 lo, Vector3 hi);
    void BeforeStep(float dt);
    void AfterStep();
    void ApplyColor();

    PhysicsWorld* world_ = nullptr;
    bool asleep_ = false;  // disabled: the soft body is out of the world, kept for when it wakes
    bool waking_ = false;  // enabled again: the next step puts it back
    std::unique_ptr<Sim> sim_;
    std::vector<Vector3> worldPoints_;
    bool colorApplied_ = false;
    Color appliedColor_;
};

}  // namespace loom
