// Cloth: blown by the scene's wind, held by its anchors, kept above its plane colliders and on boxes, and
// drawn through the object's mesh filter.
#include <algorithm>
#include <cmath>
#include <functional>
#include <iterator>

#include "platform/core/GameObject.h"
#include "platform/physics/Cloth.h"
#include "platform/physics/ClothPlaneCollider.h"
#include "platform/physics/ClothWind.h"
#include "platform/render/Mesh.h"
#include "platform/render/MeshFilter.h"
#include "tests/unit/physics/PhysicsFixture.h"
#include "tests/support/CaseNames.h"

namespace loom::test {
namespace {

class Clothes : public PhysicsFixture {
protected:
    Cloth* Patch(Vector3 position, ClothAnchor anchor) {
        auto* cloth = Make("Cloth", position)->AddComponent<Cloth>();
        cloth->anchor = anchor;
        return cloth;
    }
    // Mean z of the row farthest from the anchored edge.
    static float FreeEdgeZ(const Cloth& cloth) {
        const auto& v = cloth.vertices();
        int n = cloth.resolution + 1;
        float sum = 0;
        for (int i = 0; i < n; ++i) sum += v[v.size() - 1 - static_cast<std::size_t>(i)].z;
        return sum / static_cast<float>(n);
    }
};

TEST_F(Clothes, WindBlowsItFurtherThanStillAir) {
    // Two cloths hanging from their back edge (z = -0.5), a scene apart: only one scene's wind blows, along
    // +z, against the hanging cloth's face.
    auto hang = [](float windStrength) {
        Time::Reset();
        Scene scene;
        Engine engine(scene);
        PhysicsWorld world(engine);
        GameObject* go = scene.CreateGameObject("Cloth");
        go->transform()->setPosition({0, 5, 0});
        Cloth* cloth = go->AddComponent<Cloth>();
        ClothWind* wind = scene.CreateGameObject("Wind")->AddComponent<ClothWind>();
        wind->mainStrength = 0;
        engine.RunFrames(30);
        wind->mainStrength = windStrength;  // as the game does when the character starts to fall
        engine.RunFrames(150);
        return FreeEdgeZ(*cloth);
    };
    float still = hang(0.0f);
    float blown = hang(5.0f);
    EXPECT_NEAR(still, -0.5f, 0.2f) << "hangs down, still swinging a little";
    EXPECT_GT(blown, still + 0.3f) << "blown " << blown << " against " << still;
}

TEST_F(Clothes, AnchorsFollowTheTransform) {
    Cloth* cloth = Patch({0, 5, 0}, ClothAnchor::Edge);
    RunSeconds(0.5f);
    cloth->transform()->setPosition({3, 5, 0});
    RunSeconds(0.1f);
    const auto& v = cloth->vertices();
    ASSERT_FALSE(v.empty());
    for (int i = 0; i <= cloth->resolution; ++i) {
        EXPECT_NEAR(v[static_cast<std::size_t>(i)].y, 5.0f, 1e-4f);
        EXPECT_NEAR(v[static_cast<std::size_t>(i)].z, -0.5f, 1e-4f);
        EXPECT_NEAR(v[static_cast<std::size_t>(i)].x, 3.0f - 0.5f + static_cast<float>(i) / cloth->resolution, 1e-4f);
    }
}

TEST_F(Clothes, PlaneColliderHoldsItUp) {
    Cloth* cloth = Patch({0, 2, 0}, ClothAnchor::None);
    auto* floor = Make("Floor", {0, 0, 0})->AddComponent<ClothPlaneCollider>();
    cloth->planeColliders.push_back(floor);
    RunSeconds(2);
    for (Vector3 p : cloth->vertices()) EXPECT_GE(p.y, -1e-4f);
    EXPECT_LT(cloth->vertices().front().y, 0.05f) << "it lies on the plane";

    floor->center = {0, -3, 0};  // the plane's centre is in its object's space
    RunSeconds(1);
    EXPECT_LT(cloth->vertices().front().y, -2.9f);
    for (Vector3 p : cloth->vertices()) EXPECT_GE(p.y, -3.0f - 1e-4f);
}

TEST_F(Clothes, DrawsThroughItsMeshFilterAndGivesItBack) {
    Cloth* cloth = Patch({1, 2, 3}, ClothAnchor::Corners);
    auto* filter = cloth->gameObject()->AddComponent<MeshFilter>();
    Mesh original("Original");
    filter->sharedMesh = &original;
    RunSeconds(0.5f);

    ASSERT_NE(cloth->mesh(), nullptr);
    EXPECT_EQ(filter->sharedMesh, cloth->mesh());
    std::size_t n = cloth->vertices().size();
    ASSERT_EQ(cloth->mesh()->vertexCount(), static_cast<int>(2 * n)) << "front and back";
    for (std::size_t i = 0; i < n; i += 7) {
        Vector3 local = cloth->transform()->InverseTransformPoint(cloth->vertices()[i]);
        EXPECT_NEAR(cloth->mesh()->vertices()[i].y, local.y, 1e-4f);
        EXPECT_NEAR(cloth->mesh()->vertices()[i + n].y, local.y, 1e-4f);
    }
    EXPECT_LT(cloth->mesh()->vertices()[n / 2].y, -0.01f) << "the middle sags between the corners";

    cloth->setEnabled(false);
    EXPECT_EQ(filter->sharedMesh, &original);
}


TEST_F(Clothes, LeavesTheWorldOnceItsObjectIsBeingDestroyed) {
    // A thrown piece: the cloth hangs below the object the game destroys. The object stays in the scene
    // until the end of the frame, but the frame's physics step no longer simulates its cloth.
    GameObject* piece = Make("Piece", {0, 2, 0});
    Cloth* cloth = Make("Cloth", {0, 2, 0}, piece->transform())->AddComponent<Cloth>();
    Cloth* other = Patch({3, 2, 0}, ClothAnchor::Edge);
    RunSeconds(0.2f);
    ASSERT_FALSE(cloth->vertices().empty());

    scene.Destroy(piece);
    world.Step(Time::fixedDeltaTime());
    EXPECT_TRUE(cloth->vertices().empty());
    EXPECT_EQ(cloth->mesh(), nullptr);
    EXPECT_FALSE(other->vertices().empty()) << "a cloth that stays goes on";
    RunSeconds(0.1f);
    EXPECT_FALSE(other->vertices().empty());
}

TEST_F(Clothes, RestsOnABoxThatReplacedTheOneBelowIt) {
    // A cloth lies on a thin floor; the floor goes and a tall box takes its place in the next frame. The
    // new box's shape may land where the old one's was freed, and the cloth must meet the new box, not
    // remember the old one: it ends up on the new top.
    Cloth* cloth = Patch({0, 0.5f, 0}, ClothAnchor::None);
    BoxCollider* floor = Box("Floor", {0, 0, 0}, {10, 0.2f, 10});
    RunSeconds(1.5f);
    ASSERT_LT(cloth->vertices().front().y, 0.3f) << "lies on the floor";
    scene.Destroy(floor->gameObject());
    RunSeconds(1.0f / 60);
    Box("Block", {0, 0, 0}, {10, 2, 10});
    RunSeconds(1);
    float lowest = 1e9f;
    for (Vector3 p : cloth->vertices()) lowest = std::min(lowest, p.y);
    EXPECT_GT(lowest, 0.9f) << "pushed out onto the block's top at y = 1";
}

// A cloth that has hung still rests (the solver leaves it alone) but moves again as soon as something may
// move it: a body thrown through it, a collider placed across it, its anchors pulled, the wind rising.
class RestingCloth : public Clothes, public ::testing::WithParamInterface<int> {};

// What disturbs it, by case (and the case's name).
constexpr const char* kDisturbances[] = {"a ball thrown through it", "a block put where it hangs",
                                         "its anchored edge lifted", "the wind rising"};

TEST_P(RestingCloth, MovesAgainWhenSomethingMayMoveIt) {
    // Hangs from its edge at z = -0.5, y = 2, down to y = 1.
    Cloth* cloth = Patch({0, 2, 0}, ClothAnchor::Edge);
    cloth->damping = 0.5f;
    const std::function<void()> disturbances[] = {
        [&] {
            Rigidbody* ball = DynamicBox("Ball", {0, 1.4f, -2}, {0.5f, 0.5f, 0.5f});
            ball->useGravity = false;
            ball->setVelocity({0, 0, 4});
        },
        [&] { Box("Block", {0, 1.3f, -0.5f}, {2, 0.4f, 0.4f}); },
        [&] { cloth->transform()->setPosition({0, 3, 0}); },
        [&] { scene.CreateGameObject("Wind")->AddComponent<ClothWind>()->mainStrength = 8; },
    };
    static_assert(std::size(disturbances) == std::size(kDisturbances));
    RunSeconds(10);
    const std::vector<Vector3> before = cloth->vertices();
    RunSeconds(0.5f);
    ASSERT_EQ(cloth->vertices(), before) << "hangs still, at rest";
    disturbances[GetParam()]();
    RunSeconds(1);
    float moved = 0;
    for (std::size_t i = 0; i < before.size(); ++i) moved = std::max(moved, Vector3::Distance(before[i], cloth->vertices()[i]));
    EXPECT_GT(moved, 0.05f) << kDisturbances[GetParam()];
}
INSTANTIATE_TEST_SUITE_P(Disturbances, RestingCloth, ::testing::Range(0, static_cast<int>(std::size(kDisturbances))),
                         loomline::testing::NamedBy([](int i) { return kDisturbances[i]; }));

// Thrown pieces lie in the character's wind, whose gusts and the pieces' own flutter draw a new push
// every step: a patch lying on a box through gusts too weak to lift it rests all the same, and a wind
// strong enough to lift it wakes it.
TEST_F(Clothes, RestsInGustsTooWeakToLiftItAndWakesWhenTheWindRises) {
    Box("Block", {0, 0, 0}, {4, 0.2f, 4});
    Cloth* cloth = Patch({0, 0.3f, 0}, ClothAnchor::None);
    cloth->randomAcceleration = {0.3f, 0.3f, 0.3f};
    GameObject* up = scene.CreateGameObject("Wind");
    up->transform()->setRotation(Quaternion::Euler(-90, 0, 0));  // blowing upwards, as the character's
    ClothWind* wind = up->AddComponent<ClothWind>();
    wind->mainStrength = 0;
    wind->turbulence = 0.5f;
    RunSeconds(3);
    EXPECT_TRUE(cloth->resting()) << "lies still on the block";
    const std::vector<Vector3> before = cloth->vertices();
    wind->mainStrength = 15;  // more than gravity
    RunSeconds(1);
    float risen = 0;
    for (std::size_t i = 0; i < before.size(); ++i) risen = std::max(risen, cloth->vertices()[i].y - before[i].y);
    EXPECT_FALSE(cloth->resting());
    EXPECT_GT(risen, 0.5f) << "lifted off the block";
}

// A piece put to sleep and woken elsewhere, larger, as a pool reuses one: it comes back flat and at rest
// where its object now is, drawn by the same mesh (not built again), and hangs as long as it now is.
TEST_F(Clothes, WakesFlatWhereItsObjectNowIsAndHangsAtItsNewLength) {
    Cloth* cloth = Patch({0, 5, 0}, ClothAnchor::Edge);
    RunSeconds(1);
    const Mesh* mesh = cloth->mesh();
    ASSERT_NE(mesh, nullptr);
    ASSERT_LT(cloth->vertices().back().y, 4.6f) << "hangs from its edge";

    cloth->gameObject()->SetActive(false);
    RunSeconds(0.5f);
    cloth->transform()->setPosition({10, 8, 0});
    cloth->transform()->setLocalScale({1, 1, 3});
    cloth->gameObject()->SetActive(true);
    world.Step(Time::fixedDeltaTime());
    EXPECT_EQ(cloth->mesh(), mesh);
    const int n = cloth->resolution + 1;
    for (int i = 0; i < n * n; i += 5) {
        const Vector3 flat = cloth->transform()->TransformPoint(
            {static_cast<float>(i % n) / cloth->resolution - 0.5f, 0, static_cast<float>(i / n) / cloth->resolution - 0.5f});
        EXPECT_LT(Vector3::Distance(cloth->vertices()[static_cast<std::size_t>(i)], flat), 0.01f) << i;
    }
    RunSeconds(2);
    EXPECT_NEAR(cloth->vertices().back().y, 8 - 3, 0.5f) << "three units long now";
}

// A loose patch dropped onto a box comes to rest on it: no point sinks into the box and the patch lies on
// it rather than above it, flat on a face and draped over an edge. Measured against the box's own surface,
// so a coarser distance field for cloth contacts would show here as points sunk in or left floating.
struct RestCase {
    const char* name;
    Vector3 dropAt;
    float deepestSink;  // how far a point may be inside the box (the patch bends over an edge)
};

// Signed distance from p to the surface of the box centred at the origin with these half extents.
float BoxDistance(Vector3 p, Vector3 half) {
    const Vector3 q(std::abs(p.x) - half.x, std::abs(p.y) - half.y, std::abs(p.z) - half.z);
    const Vector3 out(std::max(q.x, 0.0f), std::max(q.y, 0.0f), std::max(q.z, 0.0f));
    return out.magnitude() + std::min(std::max(q.x, std::max(q.y, q.z)), 0.0f);
}

const RestCase kRestCases[] = {
    {"FlatOnAFace", {0, 0.5f, 0}, 0.0f},
    {"OverAnEdge", {1.75f, 0.5f, 0}, 0.08f},
};

class RestingOnABox : public Clothes, public ::testing::WithParamInterface<int> {};

TEST_P(RestingOnABox, LiesOnItWithoutSinkingIn) {
    const RestCase& c = kRestCases[GetParam()];
    const Vector3 half{2, 0.1f, 2};
    Box("Block", {0, 0, 0}, 2 * half);
    Cloth* cloth = Patch(c.dropAt, ClothAnchor::None);
    RunSeconds(2);
    float deepest = 1e9f, nearest = 1e9f;
    for (Vector3 p : cloth->vertices()) {
        const float d = BoxDistance(p, half);
        deepest = std::min(deepest, d);
        nearest = std::min(nearest, std::abs(d));
    }
    EXPECT_GE(deepest, -c.deepestSink) << "no point sinks into the box";
    EXPECT_LT(nearest, 0.04f) << "the patch lies on the box";
}
INSTANTIATE_TEST_SUITE_P(Places, RestingOnABox, ::testing::Range(0, static_cast<int>(std::size(kRestCases))),
                         loomline::testing::NamedBy([](int i) { return kRestCases[i].name; }));

}  // namespace
}  // namespace loom::test
