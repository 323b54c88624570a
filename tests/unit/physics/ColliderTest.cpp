// Colliders in the world: bounding boxes and closest points that follow the transform with its scale,
// and the body a collider belongs to.
#include <string>

#include "platform/core/GameObject.h"
#include "tests/unit/physics/PhysicsFixture.h"

namespace loom::test {
namespace {

// Checks collider geometry against numbers worked out by hand. Colliders are made with the
// PhysicsFixture helpers, their transforms are changed, and bounds or closest points are read
// back. No frame runs before those reads, so the answers must follow the current transform and not
// the last physics step. The last two tests turn to the body that owns a collider: one looks it up
// through the hierarchy, the other runs the world and watches two child boxes fall together.
class Colliders : public PhysicsFixture {};

TEST_F(Colliders, BoundsFollowPositionRotationAndScale) {
    BoxCollider* box = Box("Step", {2, 1, 0}, {2, 1, 4});
    box->center = {0, 0.5f, 0};
    // Scale acts on the offset as well as the size: the centre is at y = 1 + 0.5 * 2 = 2 and the
    // half height is 1, so the top is at 3.
    box->transform()->setLocalScale({1, 2, 1});
    ExpectNear(box->bounds().center, {2, 2, 0});
    ExpectNear(box->bounds().extents, {1, 1, 2});
    EXPECT_NEAR(box->bounds().max().y, 3.0f, 1e-5f) << "the top the character is put on";

    box->transform()->setEulerAngles({0, 90, 0});
    ExpectNear(box->bounds().extents, {2, 1, 1});
    box->transform()->setEulerAngles({0, 45, 0});
    // At 45 degrees the half sizes 1 and 2 both add to x and z: 3 * 0.707 = 2.12.
    float diagonal = (1 + 2) * 0.70710678f;
    ExpectNear(box->bounds().extents, {diagonal, 1, diagonal}, 1e-4f);
}

TEST_F(Colliders, SphereAndCapsuleBounds) {
    SphereCollider* ball = Sphere("Ball", {0, 0, 0}, 0.5f);
    ball->transform()->setLocalScale({1, 4, 2});
    ExpectNear(ball->bounds().extents, {2, 2, 2});  // sized by the largest scale axis

    // Direction 2 lays the capsule along z. The height includes the caps, so the half length is
    // 1.5.
    CapsuleCollider* post = Capsule("Post", {0, 0, 0}, 0.5f, 3.0f, 2);
    ExpectNear(post->bounds().extents, {0.5f, 0.5f, 1.5f});
    post->transform()->setLocalScale({2, 1, 1});
    ExpectNear(post->bounds().extents, {1, 1, 1.5f});  // a thicker capsule with the same length
}

TEST_F(Colliders, ClosestPointsOnTheSolidAndOnItsBox) {
    BoxCollider* box = Box("Obstacle", {0, 0, 0}, {2, 2, 2});
    box->transform()->setEulerAngles({0, 45, 0});
    Vector3 p(3, 0, 0);
    ExpectNear(box->ClosestPoint(p), {1.41421356f, 0, 0}, 1e-4f);  // the turned box's corner
    ExpectNear(box->ClosestPointOnBounds(p), {1.41421356f, 0, 0}, 1e-4f);
    ExpectNear(box->ClosestPoint({0.2f, 0.1f, 0}), {0.2f, 0.1f, 0});  // inside: the point itself

    SphereCollider* ball = Sphere("Ball", {0, 5, 0}, 1.0f);
    ExpectNear(ball->ClosestPoint({0, 8, 0}), {0, 6, 0});
    CapsuleCollider* post = Capsule("Post", {10, 0, 0}, 0.5f, 3.0f, 1);
    // The straight part spans y from -1 to 1, so 0.7 meets the side; the point above meets the tip
    // at 1.5.
    ExpectNear(post->ClosestPoint({12, 0.7f, 0}), {10.5f, 0.7f, 0});
    ExpectNear(post->ClosestPoint({10, 9, 0}), {10, 1.5f, 0});
}

TEST_F(Colliders, BelongToTheNearestBodyAbove) {
    GameObject* piece = Make("Piece", {0, 0, 0});
    auto* rb = piece->AddComponent<Rigidbody>();
    GameObject* child = Make("Flap", {0, 0, 1}, piece->transform());
    auto* flap = child->AddComponent<BoxCollider>();
    EXPECT_EQ(flap->attachedRigidbody(), rb);
    EXPECT_EQ(Box("Loose", {5, 0, 0})->attachedRigidbody(), nullptr);
    // A disabled body no longer owns the colliders below it.
    rb->setEnabled(false);
    EXPECT_EQ(flap->attachedRigidbody(), nullptr);
}

TEST_F(Colliders, ChildCollidersMoveWithTheirBody) {
    // Two boxes side by side below one body: the pair falls as one and lands level.
    Box("Platform", {0, -0.5f, 0}, {10, 1, 10});
    GameObject* piece = Make("Piece", {0, 2, 0});
    GameObject* left = Make("Left", {-1, 2, 0}, piece->transform());
    GameObject* right = Make("Right", {1, 2, 0}, piece->transform());
    left->AddComponent<BoxCollider>();
    right->AddComponent<BoxCollider>();
    // The body comes last, so it must take up colliders that already exist.
    piece->AddComponent<Rigidbody>();
    RunSeconds(3);
    // The platform's top is at y = 0, so a unit box rests with its centre at 0.5.
    EXPECT_NEAR(left->transform()->position().y, 0.5f, 0.02f);
    EXPECT_NEAR(right->transform()->position().y, 0.5f, 0.02f);
    EXPECT_NEAR(right->transform()->position().x - left->transform()->position().x, 2.0f, 1e-3f);
}

}  // namespace
}  // namespace loom::test
