// Cloth: a patch of cloth simulated as a Bullet soft body, drawn through the object's MeshFilter.
//
// The patch is a grid of `size` (x width, z length, in the object's space, centred on it) with
// `resolution` cells along each side. The anchored nodes follow the object's transform every step; the
// others hang from them under gravity, are pushed by every ClothWind in the scene and by the cloth's own
// accelerations, rest on rigid colliders (not those of its own object or of the body it moves with) and
// on the listed plane colliders. After each step the world
// positions are carried back into the object's space and written to the cloth's mesh, which the cloth
// puts in the object's MeshFilter (the filter's own mesh returns when the cloth goes).
#pragma once

#include <memory>
#include <vector>

#include "platform/core/Component.h"
#include "platform/core/Ref.h"
#include "platform/math/Vector2.h"
#include "platform/math/Vector3.h"

namespace loom {

class BulletWorld;
struct BodyProxy;
class ClothPlaneCollider;
class Mesh;
class PhysicsWorld;

// Which nodes the transform holds: the row at the back edge (local −z), the four corners, or none.
enum class ClothAnchor { None, Edge, Corners };

class Cloth final : public Component {
public:
    Cloth();
    ~Cloth() override;

    // Data fields.
    Vector2 size{1.0f, 1.0f};
    int resolution = 8;
    ClothAnchor anchor = ClothAnchor::Edge;
    float mass = 0.5f;                  // the whole patch, kilograms
    float stretchingStiffness = 0.9f;   // 0..1
    float bendingStiffness = 0.1f;      // 0..1; 0 makes no bending links
    float damping = 0.02f;              // 0..1, share of the nodes' speed lost per step
    float friction = 0.4f;              // against rigid colliders, 0..1
    bool useGravity = true;
    Vector3 externalAcceleration;       // world units per second², every step
    Vector3 randomAcceleration;         // per-axis amplitude of a push drawn anew every step
    std::vector<Ref<ClothPlaneCollider>> planeColliders;

    // The simulated points in world space, row by row along z (empty before the first physics step).
    const std::vector<Vector3>& vertices() const { return worldPoints_; }
    // The mesh it draws (object space), null before the first physics step.
    Mesh* mesh() const;
    // At rest: lain still long enough to leave the solver until something may move it (internal/SoftRest.h).
    bool resting() const;

protected:
    void OnEnable() override;
    void OnDisable() override;

private:
    friend class PhysicsWorld;
    struct Sim;

    // `hangsFrom` is the body the object moves with, if any: the soft body never collides with it.
    void Build(BulletWorld& world, const BodyProxy* hangsFrom);
    void ForgetBody(const BodyProxy* body);
    void Release(BulletWorld& world);
    // Back from sleep: the patch flat and at rest where the object now is.
    void Wake(BulletWorld& world, const BodyProxy* hangsFrom);
    void Sleep(BulletWorld& world);
    // Woken by something moving within the box [lo, hi].
    void WakeIn(Vector3 lo, Vector3 hi);
    Vector3 GridPoint(int ix, int iz) const;
    // The scene's wind this step: its acceleration, and what that is drawn from (the winds' steady
    // push, and how far from it their gusts reach).
    struct Air {
        Vector3 wind;
        Vector3 steady;
        float gustReach = 0;
    };
    // `random` is a variation in [-1, 1] per axis.
    void BeforeStep(float dt, const Air& air, Vector3 random);
    void AfterStep();
    // Writes the points to the mesh if any moved (or `always`).
    void WriteMesh(bool always);

    PhysicsWorld* world_ = nullptr;
    bool asleep_ = false;  // disabled: the soft body is out of the world, kept for when it wakes
    bool waking_ = false;  // enabled again: the next step puts it back
    std::unique_ptr<Sim> sim_;
    std::vector<Vector3> worldPoints_;
};

}  // namespace loom
