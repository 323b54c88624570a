// Rigid bodies: forces in their four modes, gravity, thrown pieces that fly, fall and settle on a
// platform, transforms that follow the body, and runs that repeat exactly.
#include <string>
#include <vector>

#include "platform/core/GameObject.h"
#include "tests/unit/physics/PhysicsFixture.h"

namespace loom::test {
namespace {

class Bodies : public PhysicsFixture {};

struct ForceCase {
    const char* name;
    ForceKind mode;
    bool atOnce;      // the velocity changes inside AddForce, not at the next step
    float perMass;    // the change is force × this ÷ mass ...
    float perStep;    // ... × this power of the step (1: × fixed step, 0: not)
};

class ForceModes : public Bodies, public ::testing::WithParamInterface<ForceCase> {};

TEST_P(ForceModes, ChangeTheVelocityAsDocumented) {
    const ForceCase& c = GetParam();
    const float mass = 2.5f;
    const float step = Time::fixedDeltaTime();
    Rigidbody* rb = DynamicBox("Piece", {0, 10, 0}, Vector3::one(), mass);
    rb->useGravity = false;
    world.Step(step);  // built and at rest
    const Vector3 force(0.4f, 20.0f, -0.7f);

    rb->AddForce(force, c.mode);
    Vector3 expected = force * (c.perMass > 0 ? 1.0f / mass : 1.0f) * (c.perStep > 0 ? step : 1.0f);
    Vector3 now = c.atOnce ? expected : Vector3::zero();
    EXPECT_NEAR(rb->velocity().y, now.y, 1e-6f);
    EXPECT_NEAR(rb->velocity().z, now.z, 1e-6f);

    world.Step(step);
    EXPECT_NEAR(rb->velocity().x, expected.x, 1e-6f);
    EXPECT_NEAR(rb->velocity().y, expected.y, 1e-6f);
    EXPECT_NEAR(rb->velocity().z, expected.z, 1e-6f);

    world.Step(step);
    EXPECT_NEAR(rb->velocity().y, expected.y, 1e-6f) << "a force acts on one step only";
}

INSTANTIATE_TEST_SUITE_P(Modes, ForceModes,
                         ::testing::Values(ForceCase{"Force", ForceKind::Force, false, 1, 1},
                                           ForceCase{"Acceleration", ForceKind::Acceleration, false, 0, 1},
                                           ForceCase{"Impulse", ForceKind::Impulse, true, 1, 0},
                                           ForceCase{"VelocityChange", ForceKind::VelocityChange, true, 0, 0}),
                         [](const auto& row) { return std::string(row.param.name); });

TEST_F(Bodies, ContinuousForceOnAFreshCloneActsOnItsFirstStep) {
    // The cloth piece's throw: cloned, scaled, pushed, all before the physics world has seen it.
    Rigidbody* rb = DynamicBox("Piece", {0, 1, 0}, Vector3::one(), 0.5f);
    rb->transform()->setLocalScale({1.5f, 1.5f, 3.0f});
    rb->AddForce({0, 20, -0.5f}, ForceKind::Force);
    engine.RunFrames(2);  // one fixed step
    float dt = Time::fixedDeltaTime();
    EXPECT_NEAR(rb->velocity().y, 20 * dt / 0.5f - 9.81f * dt, 1e-5f);
    EXPECT_NEAR(rb->velocity().z, -0.5f * dt / 0.5f, 1e-6f);
}

TEST_F(Bodies, FallFreelyUnderGravity) {
    Rigidbody* rb = DynamicBox("Piece", {0, 100, 0});
    for (int i = 0; i < 50; ++i) world.Step(0.02f);
    EXPECT_NEAR(rb->velocity().y, -9.81f, 1e-4f);
    // Bullet integrates velocity first, then position: y = 100 − g·dt²·n(n+1)/2.
    EXPECT_NEAR(rb->transform()->position().y, 100 - 9.81f * 0.0004f * 50 * 51 / 2, 1e-3f);
}

TEST_F(Bodies, ComeToRestOnAPlatform) {
    Box("Platform", {0, -0.5f, 0}, {10, 1, 10});  // top at y = 0
    Rigidbody* rb = DynamicBox("Piece", {0, 3, 0}, {0.5f, 0.5f, 0.5f});
    RunSeconds(4);
    EXPECT_NEAR(rb->transform()->position().y, 0.25f, 0.02f);
    EXPECT_LT(rb->velocity().magnitude(), 0.05f);
    EXPECT_TRUE(rb->IsSleeping()) << "a settled piece costs nothing";
}

TEST_F(Bodies, ThrownPieceFliesFallsAndSettles) {
    Box("Platform", {0, -0.5f, 10}, {10, 1, 30});
    Rigidbody* rb = DynamicBox("Piece", {0, 0.5f, 0}, {0.3f, 0.1f, 0.3f}, 0.05f);
    rb->AddForce({0.5f, 20, -0.5f}, ForceKind::Force);
    float highest = 0;
    for (int i = 0; i < 60 * 5; ++i) {
        engine.RunFrame(1.0 / 60);
        highest = std::max(highest, rb->transform()->position().y);
    }
    EXPECT_GT(highest, 2.0f) << "it flew";
    EXPECT_NEAR(rb->transform()->position().y, 0.05f, 0.03f) << "and lies on the platform";
    EXPECT_LT(rb->velocity().magnitude(), 0.05f);
}

TEST_F(Bodies, KinematicBodyFollowsItsTransformAndIgnoresForces) {
    Rigidbody* rb = DynamicBox("Mover", {0, 0, 0});
    rb->isKinematic = true;
    rb->AddForce({0, 100, 0}, ForceKind::VelocityChange);
    rb->transform()->setPosition({1, 2, 3});
    RunSeconds(0.5f);
    EXPECT_EQ(rb->transform()->position(), Vector3(1, 2, 3));
}

TEST_F(Bodies, MovingTheTransformTeleportsAndKeepsTheVelocity) {
    Rigidbody* rb = DynamicBox("Piece", {0, 10, 0});
    rb->useGravity = false;
    rb->setVelocity({1, 0, 0});
    world.Step(0.02f);
    rb->transform()->setPosition({50, 10, 0});
    world.Step(0.02f);
    EXPECT_NEAR(rb->transform()->position().x, 50.02f, 1e-4f);
    EXPECT_NEAR(rb->velocity().x, 1.0f, 1e-6f);
}

TEST_F(Bodies, OffCentreColliderKeepsTheObjectWhereItBelongs) {
    // The collider hangs one unit below its object; the object lands one unit above the box's rest.
    Box("Platform", {0, -0.5f, 0}, {10, 1, 10});
    GameObject* go = Make("Piece", {0, 3, 0});
    auto* box = go->AddComponent<BoxCollider>();
    box->center = {0, -1, 0};
    go->AddComponent<Rigidbody>()->freezeRotation = true;
    RunSeconds(3);
    EXPECT_NEAR(go->transform()->position().y, 1.5f, 0.02f);
    EXPECT_NEAR(box->bounds().min().y, 0.0f, 0.02f);
}

// The pose of every piece after a few seconds of a pile falling onto a platform.
std::vector<float> RunPile() {
    Time::Reset();
    Scene scene;
    Engine engine(scene);
    PhysicsWorld world(engine);
    GameObject* platform = scene.CreateGameObject("Platform");
    platform->transform()->setPosition({0, -0.5f, 0});
    platform->AddComponent<BoxCollider>()->size = {10, 1, 10};
    std::vector<Rigidbody*> pieces;
    for (int i = 0; i < 12; ++i) {
        GameObject* go = scene.CreateGameObject("Piece");
        go->transform()->setPosition({0.1f * static_cast<float>(i % 3), 1.0f + 0.6f * static_cast<float>(i), 0});
        go->transform()->setEulerAngles({0, 17.0f * static_cast<float>(i), 0});
        go->AddComponent<BoxCollider>()->size = {0.5f, 0.5f, 0.5f};
        pieces.push_back(go->AddComponent<Rigidbody>());
        pieces.back()->AddForce({0.3f, 0, 0.2f * static_cast<float>(i)}, ForceKind::Impulse);
    }
    engine.RunFrames(180);
    std::vector<float> poses;
    for (Rigidbody* rb : pieces) {
        Vector3 p = rb->transform()->position();
        Quaternion q = rb->transform()->rotation();
        poses.insert(poses.end(), {p.x, p.y, p.z, q.x, q.y, q.z, q.w});
    }
    return poses;
}

TEST(PhysicsDeterminism, TheSameSceneEndsTheSameToTheBit) {
    std::vector<float> first = RunPile();
    std::vector<float> second = RunPile();
    EXPECT_EQ(first, second);
}

}  // namespace
}  // namespace loom::test
