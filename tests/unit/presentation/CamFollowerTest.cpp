// The gameplay camera: its start pose, the trail's catch-up rates, the frozen and the close-follow
// failures, the look-at approach after completion and the circling at the finish.
#include "CameraFixture.h"
#include "platform/math/Mathf.h"
#include "tests/support/CaseNames.h"

namespace loomline::testing {
namespace {

using loom::Quaternion;
using loom::Vector3;
using CamFollowerTest = CameraTest;

TEST_F(CamFollowerTest, PreparationPutsTheCameraAtItsStartPoseWhereverTheCharacterIs) {
    Build();
    character->setPosition({3, 1, 140});
    cameraTransform().setPosition({9, 9, 9});
    Prepare();
    EXPECT_TRUE(NearVec(cameraTransform().position(), {0, 8, -13}));
    EXPECT_LT(Quaternion::Angle(cameraTransform().rotation(), Quaternion::Euler(35, 0, 0)), 1e-3f);
    EXPECT_TRUE(follower->isFollowingPlayer);
    EXPECT_FLOAT_EQ(follower->lookSpeed, 7.5f);
    EXPECT_FLOAT_EQ(follower->distance, 8.5f);
    EXPECT_FLOAT_EQ(follower->angle, 180.0f);
    EXPECT_EQ(follower->cam.get(), camera);
    // It closes in over the next frames.
    const float before = Vector3::Distance(cameraTransform().position(), character->position());
    Frame();
    EXPECT_LT(Vector3::Distance(cameraTransform().position(), character->position()), before);
}

struct CatchUpCase {
    double frame;          // seconds
    float sideways, rest;  // share of the gap closed in x, and in y and z
};

class CatchUp : public CameraTest, public ::testing::WithParamInterface<CatchUpCase> {};

// With lookSpeed 7.5 a frame closes dt × 7.5 of the gap along and above the track and half of that
// sideways, the share clamped to the whole gap.
TEST_P(CatchUp, OneFrameClosesItsShareOfTheGap) {
    Build();
    Prepare();
    character->setPosition({4, 0, 10});
    const Vector3 start = cameraTransform().position();
    const Vector3 goal = character->position() + CamFollower::kTrailDirection * 8.5f;
    Frame(GetParam().frame);
    const Vector3 p = cameraTransform().position();
    EXPECT_NEAR(p.x, start.x + (goal.x - start.x) * GetParam().sideways, 1e-4f);
    EXPECT_NEAR(p.y, start.y + (goal.y - start.y) * GetParam().rest, 1e-4f);
    EXPECT_NEAR(p.z, start.z + (goal.z - start.z) * GetParam().rest, 1e-4f);
    EXPECT_LT(Quaternion::Angle(cameraTransform().rotation(), Quaternion::Euler(35, 0, 0)), 1e-3f)
        << "the trail never turns the camera";
    EXPECT_FLOAT_EQ(camera->fieldOfView, 80.0f);
}

INSTANTIATE_TEST_SUITE_P(Frames, CatchUp,
                         ::testing::Values(CatchUpCase{0.1, 0.375f, 0.75f}, CatchUpCase{0.2, 0.75f, 1.0f}),
                         NamedBy([](const CatchUpCase& c) { return "frame_" + CaseNumber(c.frame) + "_s"; }));

TEST_F(CamFollowerTest, FallZoneFailureFreezesTheCamera) {
    Build();
    Prepare();
    for (int i = 0; i < 10; ++i) Frame();
    hub().FailLevel();
    const Vector3 frozen = cameraTransform().position();
    const Quaternion frozenRotation = cameraTransform().rotation();
    for (int i = 0; i < 30; ++i) {
        character->Translate({0, 0, 0.2f});
        Frame();
    }
    EXPECT_TRUE(NearVec(cameraTransform().position(), frozen, 0));
    EXPECT_EQ(cameraTransform().rotation(), frozenRotation);
}

TEST_F(CamFollowerTest, DressFailureSwoopsInAndKeepsFollowingTheCharacter) {
    Build();
    Prepare();
    follower->IsObstacleFailed = true;
    hub().FailLevel();
    EXPECT_LT(Quaternion::Angle(cameraTransform().rotation(), Quaternion::Euler(30, 0, 0)), 1e-3f);
    // The character walks on after the failure; the camera ends 2.25 above and 0.3 ahead of it.
    for (int i = 0; i < 120; ++i) {
        character->Translate({0, 0, 0.01f});
        Frame(0.2);
    }
    EXPECT_TRUE(NearVec(cameraTransform().position(), character->position() + Vector3(0, 2.25f, 0.3f), 0.02f));
}

TEST_F(CamFollowerTest, CompletionComesCloserAndTurnsTowardsTheCharacter) {
    Build();
    Prepare();
    character->setPosition({2, 0, 30});
    hub().CompleteLevel();
    EXPECT_FLOAT_EQ(follower->distance, 6.0f);
    const float turnBefore = Quaternion::Angle(
        cameraTransform().rotation(),
        Quaternion::LookRotation(character->position() - cameraTransform().position()));
    Frame();
    EXPECT_FALSE(follower->isFollowingPlayer);
    const float turnAfter = Quaternion::Angle(
        cameraTransform().rotation(),
        Quaternion::LookRotation(character->position() - cameraTransform().position()));
    EXPECT_LT(turnAfter, turnBefore);
    for (int i = 0; i < 600; ++i) Frame();
    EXPECT_TRUE(NearVec(cameraTransform().position(), character->position() + CamFollower::kTrailDirection * 6.0f, 0.01f));
}

TEST_F(CamFollowerTest, CompletionAfterADressFailureKeepsTheNearDistance) {
    Build();
    Prepare();
    follower->IsObstacleFailed = true;
    hub().FailLevel();
    follower->OnLevelCompleted();
    EXPECT_FLOAT_EQ(follower->distance, 1.5f);
}

TEST_F(CamFollowerTest, CirclingStartsStraightBehindTheCharacter) {
    Build();
    Prepare();
    hub().CompleteLevel();
    hub().PlayerAtLowerFinish();
    EXPECT_TRUE(follower->isRotating);
    Frame(0.001);
    EXPECT_NEAR(follower->angle, 180.01f, 1e-4f);
    EXPECT_NEAR(follower->offsetDirection.x, 0.0f, 1e-3f);
    EXPECT_NEAR(follower->offsetDirection.z, -1.0f, 1e-3f);
    // A quarter turn at 10 degrees a second puts the goal at the character's side.
    for (int i = 0; i < 90; ++i) Frame(0.1);
    EXPECT_NEAR(follower->angle, 270.01f, 1e-2f);
    EXPECT_NEAR(follower->offsetDirection.x, -1.0f, 1e-3f);
    EXPECT_NEAR(follower->offsetDirection.z, 0.0f, 1e-2f);
}

// The height factor swings between 0.7 and 1.2 over 20 seconds of game time.
TEST_F(CamFollowerTest, CirclingHeightBobsWithTheGameTime) {
    Build();
    Prepare();
    hub().CompleteLevel();
    hub().PlayerAtPodium();
    float low = 10, high = -10;
    for (int i = 0; i < 250; ++i) {
        Frame(0.1);
        low = std::min(low, follower->offsetDirection.y);
        high = std::max(high, follower->offsetDirection.y);
    }
    EXPECT_NEAR(low, 0.7f, 0.01f);
    EXPECT_NEAR(high, 1.2f, 0.01f);
}

TEST_F(CamFollowerTest, DisablingRemovesEverySubscription) {
    Build();
    follower->setEnabled(false);
    EXPECT_FALSE(motor->OnPrepareNewGame.Contains(follower, &CamFollower::OnPrepareNewGame));
    EXPECT_FALSE(hub().OnLevelCompleted.Contains(follower, &CamFollower::OnLevelCompleted));
    EXPECT_FALSE(hub().OnLevelFailed.Contains(follower, &CamFollower::OnLevelFailed));
    EXPECT_FALSE(hub().OnPlayerAtPodiumWhenLevelFinished.Contains(follower, &CamFollower::OnPlayerAtFinish));
    EXPECT_FALSE(hub().OnPlayerAtLowerFinish.Contains(follower, &CamFollower::OnPlayerAtFinish));
    follower->setEnabled(true);
    EXPECT_TRUE(motor->OnPrepareNewGame.Contains(follower, &CamFollower::OnPrepareNewGame));
    EXPECT_TRUE(hub().OnPlayerAtLowerFinish.Contains(follower, &CamFollower::OnPlayerAtFinish));
}

// Before the first preparation the camera has no character and no camera of its own to set.
TEST_F(CamFollowerTest, WithoutACharacterTheCameraStaysPut) {
    Build();
    follower->objectToFollow = nullptr;
    const Vector3 before = cameraTransform().position();
    Frame();
    Prepare();
    Frame();
    EXPECT_TRUE(NearVec(cameraTransform().position(), before, 0));
    scene->Destroy(character->gameObject());
    Frame();
    Frame();
    EXPECT_TRUE(NearVec(cameraTransform().position(), before, 0));
}

}  // namespace
}  // namespace loomline::testing
