// The camera controller: the shake through the tweening layer, the reset before every run, and the
// follow of an object named "Player" that existed when it was created.
#include "CameraFixture.h"

namespace loomline::testing {
namespace {

using loom::Vector3;
using CameraControllerTest = CameraTest;

// Drives the camera controller through whole engine frames and judges it by the camera's transform
// and the number of live tweens. The tests start with Build, which puts controller and follower on
// the same camera object. The tests about motion then switch the follower off, so that it cannot
// move the transform they measure. Prepare raises the motor's event by hand, which is how a reset
// is triggered without a run being started.
TEST_F(CameraControllerTest, RemembersItsStartPose) {
    Build();
    EXPECT_TRUE(NearVec(controller->v3StartPos, CamFollower::kStartPosition));
    EXPECT_TRUE(NearVec(controller->v3StartEulerAngles, CamFollower::kStartEuler, 1e-3f));
    EXPECT_FALSE(controller->goPlayer);
}

TEST_F(CameraControllerTest, WithoutAPlayerAtCreationTheFollowNeverRuns) {
    Build();
    follower->setEnabled(false);
    // The object comes after Build, too late for the controller's creation. The tolerance of 0
    // below means that even one small step towards it fails.
    scene->CreateGameObject("Player")->transform()->setPosition({0, 0, 50});
    const Vector3 before = cameraTransform().position();
    for (int i = 0; i < 30; ++i) Frame();
    EXPECT_TRUE(NearVec(cameraTransform().position(), before, 0));
}

TEST_F(CameraControllerTest, FollowsThePlayerKeepingHeightAndDepthWithXAtZero) {
    Build({.playerAtCreation = true});
    follower->setEnabled(false);
    EXPECT_TRUE(NearVec(controller->v3StartOffset, CamFollower::kStartPosition));
    player->setPosition({5, 1, 20});
    // 300 frames of 1/60 s give the camera five seconds to come within 0.01 of its goal.
    for (int i = 0; i < 300; ++i) Frame();
    EXPECT_TRUE(NearVec(cameraTransform().position(), Vector3(0, 1, 20) + CamFollower::kStartPosition, 0.01f));
}

TEST_F(CameraControllerTest, ShakeWithoutDelayStartsOneFrameLater) {
    Build();
    follower->setEnabled(false);
    Frame();
    controller->ShakeCamera(0, 0.25f, 0.5f, 100, 100, true);
    // Nothing is tweening straight after the call, even with a delay of 0. The tween first shows
    // up in the next frame.
    EXPECT_EQ(loom::Tweens::ActiveCount(), 0);
    Frame();
    EXPECT_EQ(loom::Tweens::ActiveCount(), 1);
    EXPECT_TRUE(controller->camShakeTweener.IsActive());
    // It shakes the main camera and brings it back where it was.
    const Vector3 rest = CamFollower::kStartPosition;
    bool moved = false;
    // Half a second, enough for the shake to finish. The movement is gathered over the frames
    // because the camera may be near its rest position in any single one.
    for (int i = 0; i < 30; ++i) {
        Frame();
        moved = moved || Vector3::Distance(cameraTransform().position(), rest) > 0.01f;
    }
    EXPECT_TRUE(moved);
    EXPECT_FALSE(controller->camShakeTweener.IsActive());
    EXPECT_TRUE(NearVec(cameraTransform().position(), rest, 1e-3f));
}

TEST_F(CameraControllerTest, ShakeWithDelayWaitsThatLong) {
    Build();
    follower->setEnabled(false);
    controller->ShakeCamera(0.5f, 0.25f, 0.5f, 100, 100, true);
    // 24 frames of 0.02 s make 0.48 s, just short of the 0.5 s delay. Two more make 0.52 s, past
    // it by a margin that rounding cannot eat up.
    for (int i = 0; i < 24; ++i) Frame(0.02);
    EXPECT_EQ(loom::Tweens::ActiveCount(), 0);
    for (int i = 0; i < 2; ++i) Frame(0.02);
    EXPECT_EQ(loom::Tweens::ActiveCount(), 1);
}

TEST_F(CameraControllerTest, PreparationBeforeAPendingShakeCancelsIt) {
    Build();
    follower->setEnabled(false);
    controller->ShakeCamera(0, 0.25f, 0.5f, 100, 100, true);
    // No frame has run yet, so the shake is still waiting here. The five frames that follow would
    // be enough for it to start.
    Prepare();
    for (int i = 0; i < 5; ++i) Frame();
    EXPECT_EQ(loom::Tweens::ActiveCount(), 0);
    EXPECT_FALSE(controller->camShakeTweener.IsActive());
}

TEST_F(CameraControllerTest, PreparationDuringAShakeEndsItAndRestoresTheStartPose) {
    Build();
    follower->setEnabled(false);
    controller->ShakeCamera(0, 1.0f, 0.5f, 100, 100, false);
    for (int i = 0; i < 6; ++i) Frame();
    ASSERT_TRUE(controller->camShakeTweener.IsActive());
    // Turned by hand so that the rotation check below has something to undo.
    cameraTransform().setEulerAngles({10, 20, 0});
    Prepare();
    EXPECT_FALSE(controller->camShakeTweener.IsActive());
    EXPECT_TRUE(NearVec(cameraTransform().position(), CamFollower::kStartPosition, 1e-4f));
    EXPECT_TRUE(NearVec(cameraTransform().localEulerAngles(), CamFollower::kStartEuler, 1e-3f));
    // One more frame would reveal a tween that survived the reset and still writes the position.
    Frame();
    EXPECT_TRUE(NearVec(cameraTransform().position(), CamFollower::kStartPosition, 1e-4f));
}

}  // namespace
}  // namespace loomline::testing
