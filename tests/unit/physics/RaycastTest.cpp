// Raycasts: the nearest collider on the masked layers, with its exact point, normal and distance; the
// stair probe's question (straight down against one layer) answered to the float.
#include <string>

#include "platform/core/GameObject.h"
#include "tests/unit/physics/PhysicsFixture.h"

namespace loom::test {
namespace {

// Builds a few colliders through the fixture, asks the physics queries about them and compares the
// answers with values worked out by hand from each shape's size and place. Most tests query
// straight after creating the objects, so a new collider has to be visible before the world has
// stepped. The plain tests use this fixture as it is, while RaycastOnShape extends it to run one
// test body over a table of ShapeCase rows. Tests that cast more than once reuse the same hit, so
// each later cast must overwrite it.
class Raycasts : public PhysicsFixture {};

TEST_F(Raycasts, StairProbeSeesOnlyItsLayer) {
    // The name must be defined before NameToLayer and GetMask look it up below.
    LayerMask::Define(8, "StairClimb");
    BoxCollider* stair = Box("Stair", {0, 0, 0});
    stair->gameObject()->setLayer(LayerMask::NameToLayer("StairClimb"));
    Box("Awning", {0, 5, 0});  // on the default layer, in the way

    RaycastHit hit;
    ASSERT_TRUE(Physics::Raycast({0, 10, 0}, Vector3::down(), hit, 20.0f, LayerMask::GetMask({"StairClimb"})));
    EXPECT_EQ(hit.collider.get(), stair);
    EXPECT_EQ(hit.transform.get(), stair->transform());
    EXPECT_EQ(hit.rigidbody.get(), nullptr);
    EXPECT_EQ(hit.point, Vector3(0, 0.5f, 0));
    EXPECT_EQ(hit.normal, Vector3::up());
    // The stair is a unit box, so its top is at 0.5 and the distance is 10 − 0.5 = 9.5. Both are
    // exact in binary, which is why plain equality works here.
    EXPECT_EQ(hit.distance, 9.5f);

    // With both layers in the mask the awning wins: its top at 5.5 is 4.5 below the start, against
    // 9.5 for the stair.
    ASSERT_TRUE(Physics::Raycast({0, 10, 0}, Vector3::down(), hit, 20.0f, LayerMask::GetMask({"Default", "StairClimb"})));
    EXPECT_EQ(hit.collider->name(), "Awning");
    EXPECT_FALSE(Physics::Raycast({0, 10, 0}, Vector3::down(), 20.0f, LayerMask::GetMask({"Water"})));
}

TEST_F(Raycasts, ReportTheNearestOfManyAndAllInOrder) {
    // Made far to near, so neither creation order nor tree order can pass for distance order.
    Box("Far", {0, 0, 9});
    Sphere("Middle", {0, 0, 6});
    Capsule("Near", {0, 0, 3});

    RaycastHit hit;
    ASSERT_TRUE(Physics::Raycast({0, 0, 0}, Vector3::forward(), hit));
    EXPECT_EQ(hit.collider->name(), "Near");
    // The capsule's radius is 0.5, so its side is met at 3 − 0.5.
    EXPECT_FLOAT_EQ(hit.distance, 2.5f);

    std::vector<RaycastHit> all = Physics::RaycastAll({0, 0, 0}, Vector3::forward());
    ASSERT_EQ(all.size(), 3u);
    EXPECT_EQ(all[0].collider->name(), "Near");
    EXPECT_EQ(all[1].collider->name(), "Middle");
    EXPECT_EQ(all[2].collider->name(), "Far");
    EXPECT_FLOAT_EQ(all[2].distance, 8.5f);
}

// One collider in front of a ray from the origin along +z, its object turned and scaled.
struct ShapeCase {
    // Becomes the end of the test's name, so it must be unique and hold only characters googletest
    // accepts there.
    const char* name;
    ColliderShape::Params shape;
    Vector3 euler, scale;
    Vector3 origin;       // of the ray, heading +z
    float distance;
    Vector3 normal;
};

// One builder serves all three kinds; the test copies only the fields its kind uses, so the rest
// may keep their defaults. Direction 1 stands a capsule along y and 2 lays it along z, towards the
// ray.
ColliderShape::Params Shape(ColliderKind kind, Vector3 size, float radius = 0.5f, float height = 2, int dir = 1) {
    ColliderShape::Params p;
    p.kind = kind;
    p.size = size;
    p.radius = radius;
    p.height = height;
    p.direction = dir;
    return p;
}

class RaycastOnShape : public Raycasts, public ::testing::WithParamInterface<ShapeCase> {};

TEST_P(RaycastOnShape, HitsWhereTheSolidIs) {
    const ShapeCase& c = GetParam();
    GameObject* go = Make("Target", {0, 0, 5});
    go->transform()->setEulerAngles(c.euler);
    go->transform()->setLocalScale(c.scale);
    Collider* col = nullptr;
    // The dimensions live on the concrete collider types, so each kind is added and filled in
    // separately. The object's scale is already set and applies on top of them.
    switch (c.shape.kind) {
        case ColliderKind::Box: col = go->AddComponent<BoxCollider>(); static_cast<BoxCollider*>(col)->size = c.shape.size; break;
        case ColliderKind::Sphere: col = go->AddComponent<SphereCollider>(); static_cast<SphereCollider*>(col)->radius = c.shape.radius; break;
        case ColliderKind::Capsule: {
            auto* cap = go->AddComponent<CapsuleCollider>();
            cap->radius = c.shape.radius;
            cap->height = c.shape.height;
            cap->direction = c.shape.direction;
            col = cap;
            break;
        }
    }

    RaycastHit hit;
    ASSERT_TRUE(Physics::Raycast(c.origin, Vector3::forward(), hit));
    EXPECT_EQ(hit.collider.get(), col);
    EXPECT_NEAR(hit.distance, c.distance, 1e-5f);
    ExpectNear(hit.normal, c.normal);
    // The expected point is derived from the expected distance, so a row cannot contradict itself.
    ExpectNear(hit.point, c.origin + Vector3::forward() * c.distance);
}

// Distances count back from the target's centre at z = 5. SphereOffCentre: 0.6 off the axis of a
// unit ball, the surface is √(1 − 0.36) = 0.8 in front, giving 4.2. CapsuleCap: height 3 and
// radius 0.5 put the cap's centre 1 above the middle; the ray at 1.3 passes 0.3 over it, so the
// surface is √(0.25 − 0.09) = 0.4 in front, giving 4.6 and a normal of (0, 0.3, −0.4) / 0.5.
INSTANTIATE_TEST_SUITE_P(
    Shapes, RaycastOnShape,
    ::testing::Values(
        // A 2 × 1 × 4 box turned a quarter about y: its 2-wide side faces the ray.
        ShapeCase{"TurnedBox", Shape(ColliderKind::Box, {2, 1, 4}), {0, 90, 0}, {1, 1, 1}, {0, 0, 0}, 4.0f, {0, 0, -1}},
        ShapeCase{"ScaledBox", Shape(ColliderKind::Box, {1, 1, 1}), {0, 0, 0}, {2, 2, 2}, {0, 0, 0}, 4.0f, {0, 0, -1}},
        // A ball stays a ball under uneven scale, sized by the largest axis: radius 1.5.
        ShapeCase{"StretchedSphere", Shape(ColliderKind::Sphere, {}, 0.5f), {0, 0, 0}, {1, 3, 1}, {0, 0, 0}, 3.5f, {0, 0, -1}},
        ShapeCase{"SphereOffCentre", Shape(ColliderKind::Sphere, {}, 1.0f), {0, 0, 0}, {1, 1, 1}, {0.6f, 0, 0}, 4.2f, {0.6f, 0, -0.8f}},
        ShapeCase{"CapsuleTip", Shape(ColliderKind::Capsule, {}, 0.5f, 3.0f, 2), {0, 0, 0}, {1, 1, 1}, {0, 0, 0}, 3.5f, {0, 0, -1}},
        ShapeCase{"CapsuleSide", Shape(ColliderKind::Capsule, {}, 0.5f, 3.0f, 1), {0, 0, 0}, {1, 1, 1}, {0, 0.8f, 0}, 4.5f, {0, 0, -1}},
        ShapeCase{"CapsuleCap", Shape(ColliderKind::Capsule, {}, 0.5f, 3.0f, 1), {0, 0, 0}, {1, 1, 1}, {0, 1.3f, 0}, 4.6f, {0, 0.6f, -0.8f}}),
    [](const auto& row) { return std::string(row.param.name); });

TEST_F(Raycasts, SkipTriggersUnlessAsked) {
    Box("Zone", {0, 0, 3}, Vector3::one(), true);
    Box("Wall", {0, 0, 6});
    RaycastHit hit;
    ASSERT_TRUE(Physics::Raycast({0, 0, 0}, Vector3::forward(), hit));
    EXPECT_EQ(hit.collider->name(), "Wall");
    // Distance and layers are spelled out only to reach the last argument, which lets triggers
    // count.
    ASSERT_TRUE(Physics::Raycast({0, 0, 0}, Vector3::forward(), hit, Mathf::Infinity, Physics::kDefaultRaycastLayers, true));
    EXPECT_EQ(hit.collider->name(), "Zone");
}

TEST_F(Raycasts, StartingInsideAColliderSeesPastIt) {
    // Reaches 1 each way, so the ray starts inside it and must report neither a hit at distance 0
    // nor the far wall at z = 1.
    Box("Around", {0, 0, 0}, {2, 2, 2});
    Box("Ahead", {0, 0, 5});
    RaycastHit hit;
    ASSERT_TRUE(Physics::Raycast({0, 0, 0}, Vector3::forward(), hit));
    EXPECT_EQ(hit.collider->name(), "Ahead");
}

TEST_F(Raycasts, StopAtMaxDistance) {
    Box("Wall", {0, 0, 5});
    // The wall's face is at 4.5, so the two limits fall 0.1 short of it and 0.1 beyond it.
    EXPECT_FALSE(Physics::Raycast({0, 0, 0}, Vector3::forward(), 4.4f));
    EXPECT_TRUE(Physics::Raycast({0, 0, 0}, Vector3::forward(), 4.6f));
    EXPECT_FALSE(Physics::Raycast({0, 0, 0}, Vector3::zero(), 10.0f)) << "no direction, no hit";
}

TEST_F(Raycasts, SeeAMovedColliderAfterTheNextStep) {
    BoxCollider* wall = Box("Wall", {0, 0, 5});
    RaycastHit hit;
    ASSERT_TRUE(Physics::Raycast({0, 0, 0}, Vector3::forward(), hit));
    wall->transform()->setPosition({0, 0, 8});
    ASSERT_TRUE(Physics::Raycast({0, 0, 0}, Vector3::forward(), hit));
    EXPECT_FLOAT_EQ(hit.distance, 4.5f) << "until the world steps, queries see the last step's place";
    // Long enough for a fixed step, which carries the move into the world; the face is then at 8 −
    // 0.5.
    RunSeconds(0.05f);
    ASSERT_TRUE(Physics::Raycast({0, 0, 0}, Vector3::forward(), hit));
    EXPECT_FLOAT_EQ(hit.distance, 7.5f);
}

TEST_F(Raycasts, HitABodyAndNameIt) {
    Rigidbody* rb = DynamicBox("Piece", {0, 0, 5});
    rb->isKinematic = true;
    RaycastHit hit;
    ASSERT_TRUE(Physics::Raycast({0, 0, 0}, Vector3::forward(), hit));
    EXPECT_EQ(hit.rigidbody.get(), rb);
    EXPECT_FLOAT_EQ(hit.distance, 4.5f);
}

TEST_F(Raycasts, OverlapSphereFindsWhatTouchesTheBall) {
    Box("Touching", {1.4f, 0, 0});       // its face at 0.9, inside a ball of radius 1
    // Lies wholly within the ball without crossing its surface, so containment has to count as
    // overlap.
    Sphere("Inside", {0, 0.2f, 0}, 0.1f);
    Box("Apart", {0, 0, 3});
    std::vector<Collider*> found = Physics::OverlapSphere({0, 0, 0}, 1.0f);
    ASSERT_EQ(found.size(), 2u);
    // The order is part of the check: Touching comes first, as it was created first, though Inside
    // is nearer the centre.
    EXPECT_EQ(found[0]->name(), "Touching");
    EXPECT_EQ(found[1]->name(), "Inside");
}

}  // namespace
}  // namespace loom::test
