// The finish camera: it leaves the follower's trail alone until the character nears the staircase,
// then swings round to a three-quarter view from in front and to her right that looks at her and stays
// out of every step; a failure freezes it and the next preparation hands the camera back.
#include "CameraFixture.h"
#include "game/level/FinishStairsController.h"
#include "game/level/LevelSpawner.h"
#include "game/presentation/FinishCamera.h"
#include "platform/render/MeshFilter.h"
#include "platform/render/MeshLibrary.h"
#include "platform/render/MeshRenderer.h"

namespace loomline::testing {
namespace {

using loom::Bounds;
using loom::Quaternion;
using loom::Vector3;

// Three steps going down along +z, 3 tall and 14 wide, like the shipped staircase but shorter.
class FinishCameraTest : public CameraTest {
protected:
    void SetUp() override {
        CameraTest::SetUp();
        Build();
        finish = follower->gameObject()->AddComponent<FinishCamera>();
        loom::GameObject* platform = scene->CreateGameObject("FinishPlatform");
        platform->transform()->setPosition({0, 0, 100});
        for (int i = 0; i < 3; ++i) {
            loom::GameObject* step = scene->CreateGameObject("Step");
            step->transform()->SetParent(platform->transform(), false);
            step->transform()->setLocalPosition({0, -1.5f - 3.25f * i, 0.65f + 1.3f * i});
            step->transform()->setLocalScale({14, 3, 1.3f});
            step->AddComponent<FinishStairsController>();
            step->AddComponent<loom::MeshFilter>()->sharedMesh = loom::MeshLibrary::Get("Cube");
            steps.push_back(step->AddComponent<loom::MeshRenderer>());
        }
        spawner = scene->CreateGameObject("LevelSpawner")->AddComponent<LevelSpawner>();
        spawner->finishPlatform = platform->transform();
        Prepare();
    }
    bool InsideAStep(Vector3 p) const {
        for (const loom::MeshRenderer* s : steps) {
            const Bounds b = s->bounds();
            if (p.x > b.min().x && p.x < b.max().x && p.y > b.min().y && p.y < b.max().y && p.z > b.min().z &&
                p.z < b.max().z)
                return true;
        }
        return false;
    }
    // Degrees between where the camera looks and the direction to her.
    float AngleOffHer() const {
        const Vector3 toHer = character->position() + Vector3(0, 0.9f, 0) - follower->transform()->position();
        return Vector3::Angle(follower->transform()->forward(), toHer);
    }

    FinishCamera* finish = nullptr;
    LevelSpawner* spawner = nullptr;
    std::vector<loom::MeshRenderer*> steps;
};

TEST_F(FinishCameraTest, BeforeTheStaircaseTheFollowersTrailIsLeftExactlyAsItIs) {
    character->setPosition({1, 0, 60});
    Frame(0.1);
    // The trail's own step: 75 % of the gap in y and z, 37.5 % sideways (lookSpeed 7.5).
    const Vector3 goal = character->position() + CamFollower::kTrailDirection * 8.5f;
    const Vector3 start = CamFollower::kStartPosition;
    EXPECT_FALSE(finish->engaged());
    EXPECT_TRUE(NearVec(cameraTransform().position(),
                        {start.x + (goal.x - start.x) * 0.375f, start.y + (goal.y - start.y) * 0.75f,
                         start.z + (goal.z - start.z) * 0.75f},
                        1e-3f));
    EXPECT_FLOAT_EQ(camera->fieldOfView, CamFollower::kFieldOfView);
}

TEST_F(FinishCameraTest, NearingTheStaircaseItSwingsToAThreeQuarterViewOfHerAndStaysOutOfTheSteps) {
    character->setPosition({0, 0, 98});
    for (int f = 0; f < 30; ++f) Frame();
    ASSERT_TRUE(finish->engaged());
    // She goes down the steps while it swings round and settles.
    for (int f = 0; f < 150; ++f) {
        const float t = static_cast<float>(f) / 150.0f;
        character->setPosition({0, -6.5f * t, 100.65f + 2.6f * t});
        Frame();
        EXPECT_FALSE(InsideAStep(cameraTransform().position())) << "frame " << f;
    }
    const Vector3 offset = cameraTransform().position() - character->position();
    EXPECT_GT(offset.z, 2.0f) << "in front of her";
    EXPECT_GT(offset.x, 2.0f) << "to her right";
    EXPECT_GT(offset.y, 2.0f) << "above her";
    EXPECT_LT(AngleOffHer(), 3.0f);
    EXPECT_FLOAT_EQ(camera->fieldOfView, finish->fieldOfView);
}

TEST_F(FinishCameraTest, AFailureFreezesItAndThePreparationGivesTheCameraBack) {
    character->setPosition({0, 0, 99});
    for (int f = 0; f < 30; ++f) Frame();
    ASSERT_TRUE(finish->engaged());
    hub().FailLevel();
    const Vector3 frozen = cameraTransform().position();
    character->setPosition({0, -40, 110});
    for (int f = 0; f < 10; ++f) Frame();
    EXPECT_TRUE(NearVec(cameraTransform().position(), frozen));
    Prepare();
    EXPECT_FALSE(finish->engaged());
    character->setPosition({0, 0, 10});
    Frame();
    EXPECT_FALSE(finish->engaged());
    EXPECT_LT(cameraTransform().position().z, character->position().z) << "trailing behind her again";
}

TEST(FinishCameraOutOf, APositionInsideAStepIsLiftedAboveItAndOneOutsideIsKept) {
    const Bounds step({0, -1.5f, 0}, {14, 3, 1.3f});  // top at 0
    struct Case {
        Vector3 position, expected;
    };
    const Case cases[] = {
        {{0, -1.5f, 0}, {0, 0.8f, 0}},     // in the middle
        {{6.9f, -0.1f, 0.6f}, {6.9f, 0.8f, 0.6f}},  // by a corner
        {{0, 0.5f, 0}, {0, 0.8f, 0}},      // closer to the top than the margin
        {{0, 2.0f, 0}, {0, 2.0f, 0}},      // well above
        {{0, -1.5f, 3.0f}, {0, -1.5f, 3.0f}},  // in front
        {{9.0f, -1.5f, 0}, {9.0f, -1.5f, 0}},  // beside
    };
    for (const Case& c : cases) EXPECT_TRUE(NearVec(FinishCamera::OutOf(step, c.position), c.expected)) << c.position.x;
}

}  // namespace
}  // namespace loomline::testing
