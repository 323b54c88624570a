// The character's motion: steering steps and their clamp, the forward walk, falling and gliding rates
// per second, the heading, the stair probe and landing.
#include "tests/unit/player/PlayerFixture.h"
#include "tests/support/CaseNames.h"

namespace loomline::testing {
namespace {

using loom::Vector3;

// The total runs over the recorder's whole request list and is never reset here, so a later check
// in the same test includes the earlier requests, as when a second glide start is expected to read
// 2.
int Count(const loom::HapticsRecorder& r, loom::HapticRequest::Kind kind) {
    int n = 0;
    for (const auto& q : r.Requests()) n += q.kind == kind ? 1 : 0;
    return n;
}

// The steps are raised one after another on a single player; expected is the xPos left after the
// last of them.
struct SteerCase {
    std::vector<float> steps;
    float expected;
};

class SteeringTest : public PlayerTest, public ::testing::WithParamInterface<SteerCase> {};

// A step moves xPos by step × 4.9 and the result is held within ±4.9 after each one. For 0.25,
// 0.25, -0.1 the sum is 0.4 × 4.9 = 1.96; for 0.5, -2 it is 2.45 - 9.8 = -7.35, held at -4.9.
TEST_P(SteeringTest, EachStepMovesByTheStepTimesTheRangeAndStaysInside) {
    for (float s : GetParam().steps) InputController::OnInputChanged->Raise(s);
    EXPECT_FLOAT_EQ(player->xPos, GetParam().expected);
}

INSTANTIATE_TEST_SUITE_P(Steps, SteeringTest,
                         ::testing::Values(SteerCase{{1}, 4.9f}, SteerCase{{1, 1}, 4.9f}, SteerCase{{1, 1, 1}, 4.9f},
                                           SteerCase{{-0.5f}, -2.45f}, SteerCase{{0.5f, -2}, -4.9f},
                                           SteerCase{{0.25f, 0.25f, -0.1f}, 1.96f}),
                         loomline::testing::NamedBy([](const SteerCase& c) {
                             std::string name = "steps";
                             for (const float s : c.steps) name += "_" + loomline::testing::CaseNumber(s);
                             return name;
                         }));

TEST_F(PlayerTest, SteeringArrivesOnlyWhilePlayingAndWalking) {
    player->IsWalking = false;
    InputController::OnInputChanged->Raise(1);
    EXPECT_EQ(player->xPos, 0);
    // Walking is restored before the pause, so that the second check depends on the pause alone.
    player->IsWalking = true;
    motor->PauseGame();
    InputController::OnInputChanged->Raise(1);
    EXPECT_EQ(player->xPos, 0);
}

TEST_F(PlayerTest, StandsStillBeforeTheFirstTouchYetReportsProgress) {
    int reports = 0;
    struct Counter {
        int* n;
        void On(float) { ++*n; }
    } counter{&reports};
    // The counter is a local while the hub belongs to the fixture, so this subscription has to be
    // dropped before the test body ends.
    loom::Subscriptions heard;
    heard += hub().OnLevelProgressValueChanged.Add(&counter, &Counter::On);
    player->transform()->setPosition({0, 0, 3});
    Frames(10);
    EXPECT_EQ(position(), Vector3(0, 0, 3));
    EXPECT_EQ(reports, 10);
    heard.Clear();
}

// One frame of half a second at speed 2 gives 1.0 unit of z. The steering step gives 0.5 × 4.9 =
// 2.45, and x reaches it within that same frame instead of easing towards it.
TEST_F(PlayerTest, WalksForwardSpeedTimesFrameTimeAndXFollowsTheSteeringAtOnce) {
    Touch();
    const float z0 = position().z;
    InputController::OnInputChanged->Raise(0.5f);
    Frames(1, 0.5);
    EXPECT_FLOAT_EQ(position().z - z0, 1.0f);
    EXPECT_FLOAT_EQ(position().x, 2.45f);
}

TEST_F(PlayerTest, PlainFallGainsTwoPerSecondUpToTenAndSlowsTheWalkDownToItsFloor) {
    player->maxForwardSpeed = 8;
    player->forwardSpeed = 8;
    Touch();
    // With a finger still down the fall would be a glide, with another sinking limit and a spin.
    Lift();
    player->FallPlayer();
    // Thirty frames are half a second at 60 frames per second, so the walk goes from 8 to 8 - 6 ×
    // 0.5 = 5.
    Frames(30);
    EXPECT_NEAR(player->forwardSpeed, 5.0f, 1e-3f);  // −6 per second
    Frames(30);
    EXPECT_NEAR(player->fallingSpeed, -2.0f, 1e-3f);
    EXPECT_NEAR(player->forwardSpeed, 2.0f, 1e-3f);  // never below minForwardSpeedWhenFalling
    // Seven seconds of falling in all would reach -14 at 2 per second, so the reading of -10 shows
    // the cap.
    Frames(60 * 6);
    EXPECT_FLOAT_EQ(player->fallingSpeed, -10.0f);
    EXPECT_FLOAT_EQ(player->forwardSpeed, 2.0f);
    EXPECT_EQ(player->yAngle, 0);  // no spin without a finger
}

TEST_F(PlayerTest, GlideSinksAtMostFiveAndSpinsAFullTurnPerSecondWithinAHalfTurnEitherWay) {
    player->forwardSpeed = 2;
    // The floor is put below the walking speed; with both at 2, a glide that wrongly slowed the
    // walk would go unnoticed.
    player->minForwardSpeedWhenFalling = 1;
    Touch();
    player->FallPlayer();
    Frames(15);
    EXPECT_NEAR(player->yAngle, 90.0f, 1e-2f);
    // After 45 frames the spin has covered 0.75 × 360 = 270 degrees, which is kept as -90. The
    // kept range excludes -180 and includes 180.
    Frames(30);
    EXPECT_NEAR(player->yAngle, -90.0f, 1e-2f);
    for (int i = 0; i < 60 * 4; ++i) {
        Frames(1);
        ASSERT_GT(player->yAngle, -180.0f);
        ASSERT_LE(player->yAngle, 180.0f);
        ASSERT_GE(player->fallingSpeed, -5.0f);
    }
    EXPECT_FLOAT_EQ(player->fallingSpeed, -5.0f);
    EXPECT_FLOAT_EQ(player->forwardSpeed, 2.0f);  // gliding keeps the walk at its top speed
}

TEST_F(PlayerTest, GlideVibrationStartsOnceAndStopsWhenTheFingerLiftsOrOnLanding) {
    using Kind = loom::HapticRequest::Kind;
    Touch();
    player->FallPlayer();
    Frames(20);
    EXPECT_EQ(Count(haptics, Kind::ContinuousStart), 1);
    Lift();  // the first falling frame without a finger stops it
    EXPECT_EQ(Count(haptics, Kind::ContinuousStop), 1);
    finger.builder().TouchBegan(1, {500, 400});
    Frames(5);
    EXPECT_EQ(Count(haptics, Kind::ContinuousStart), 2);
    // No frame runs between the landing and the checks, so the stop request has to come from the
    // landing call itself.
    player->PlayerGrounded(scene->CreateGameObject("Ground"));
    EXPECT_EQ(Count(haptics, Kind::ContinuousStop), 2);
    EXPECT_FALSE(haptics.ContinuousRunning());
}

// The finger stays down throughout, yet one second gives the plain fall's -2 and no spin: the
// dress amount decides as well as the touch.
TEST_F(PlayerTest, ADressAtItsMinimumDoesNotGlide) {
    dress->DressAmount = dress->realMinDressAmount;
    dress->isGameEnded = true;  // keep the dress where the test put it
    Touch();
    player->FallPlayer();
    Seconds(1.0);
    EXPECT_EQ(player->yAngle, 0);
    EXPECT_NEAR(player->fallingSpeed, -2.0f, 1e-3f);
    EXPECT_EQ(Count(haptics, loom::HapticRequest::Kind::ContinuousStart), 0);
}

TEST_F(PlayerTest, HeadingLeansIntoTheSteeringAndSettlesBack) {
    Touch();
    InputController::OnInputChanged->Raise(0.1f);  // 0.49 units this frame: the lean target is capped at 30
    Frames(1);
    const float lean = player->yAngle;
    EXPECT_NEAR(lean, 30.0f * 0.5f, 1e-3f);  // lerp by dt × 30 = 0.5
    // No new steering arrives, so the target is zero and each frame halves the angle: 15, 7.5,
    // 3.75 and so on, far below the tolerance after thirty frames.
    Frames(30);
    EXPECT_NEAR(player->yAngle, 0.0f, 1e-3f);
}

TEST_F(PlayerTest, StairProbeSnapsTheHeightEvenBeforeTheRunAndLeavingStairsStartsAFall) {
    // The box is centred at 0.2 and is 0.4 high, so its top, where the character must stand, is at
    // 0.4.
    loom::BoxCollider* step = Prop("Step", loom::Tag::Untagged(), {0, 0.2f, 0}, {4, 0.4f, 4}, false, 8);
    Frames(1);
    EXPECT_FLOAT_EQ(position().y, 0.4f);
    EXPECT_TRUE(player->isOnRoadStairs);
    EXPECT_FLOAT_EQ(player->forwardSpeed, 12.0f);
    loom::Destroy(step->gameObject());
    Frames(2);
    EXPECT_FALSE(player->isOnRoadStairs);
    EXPECT_FLOAT_EQ(player->forwardSpeed, 2.0f);
    // Two frames have passed without the stair, but the fall is announced only once.
    EXPECT_EQ(probe->Count("Falling"), 1);
    EXPECT_TRUE(player->isPlayerFalling);
}

// A stair of the level being cleared (gone at the end of the frame) is looked past to the one below it.
TEST_F(PlayerTest, StairProbeLooksPastAStairOfTheLevelBeingCleared) {
    // The tops are at 0.2 + 0.2 = 0.4 for the old stair and -0.3 + 0.2 = -0.1 for the one below,
    // so the final height tells which of them the probe chose.
    loom::BoxCollider* old = Prop("OldStep", loom::Tag::Untagged(), {0, 0.2f, 0}, {4, 0.4f, 4}, false, 8);
    Prop("Step", loom::Tag::Untagged(), {0, -0.3f, 0}, {4, 0.4f, 4}, false, 8);
    loom::Destroy(old->gameObject());
    Frames(1);
    EXPECT_NEAR(position().y, -0.1f, 1e-5f);
    EXPECT_TRUE(player->isOnRoadStairs);
}

TEST_F(PlayerTest, StairProbeLandsAFallOnANewStairOnly) {
    loom::BoxCollider* step = Prop("Step", loom::Tag::Untagged(), {0, -0.1f, 0}, {4, 0.4f, 4}, false, 8);
    // Naming the stair as the last ground makes the probe treat it as the one just left, so the
    // fall goes on. Clearing the field below lets the same stair end it.
    player->lastGroundObj = step->gameObject();
    player->FallPlayer();
    Frames(1);
    EXPECT_TRUE(player->isPlayerFalling);  // the same object as last time
    player->lastGroundObj = nullptr;
    Frames(1);
    EXPECT_FALSE(player->isPlayerFalling);
    EXPECT_EQ(probe->Count("Ground"), 1);
    EXPECT_EQ(player->lastGroundObj.get(), step->gameObject());
}

TEST_F(PlayerTest, LandingResetsTheFallAndTurnsSlowlyForAFifthOfASecond) {
    Touch();
    player->FallPlayer();
    // Ten frames build up some falling speed, so the zero below is a real reset.
    Frames(10);
    loom::GameObject* ground = scene->CreateGameObject("Ground");
    player->PlayerGrounded(ground);
    EXPECT_EQ(player->fallingSpeed, 0);
    EXPECT_EQ(player->playerTurnSpeed, 3);
    EXPECT_EQ(player->lastGroundObj.get(), ground);
    EXPECT_EQ(probe->trace.back(), "Ground");
    // A quarter of a second is just past the fifth during which the turn speed stays at 3.
    Seconds(0.25);
    EXPECT_EQ(player->playerTurnSpeed, 30);
    EXPECT_NE(loom::Log::Find("ground"), std::string::npos);
}

TEST_F(PlayerTest, CompletingTheLevelStopsTheWalkAndFacesDownTheTrackFailingDoesNot) {
    Touch();
    // The character is turned away first, so the zero angle below can only come from completing
    // the level, and it is there before another frame runs.
    player->transform()->setLocalEulerAngles({0, 25, 0});
    hub().CompleteLevel();
    EXPECT_NEAR(loom::Quaternion::Angle(player->transform()->rotation(), loom::Quaternion::identity()), 0, 1e-3f);
    const Vector3 at = position();
    Frames(10);
    EXPECT_EQ(position(), at);
}

TEST_F(PlayerTest, AFailedLevelKeepsTheCharacterWalkingWithoutItsContacts) {
    Touch();
    hub().FailLevel();
    const float z = position().z;
    Frames(30);
    // Half a second at speed 2 is 1.0 unit; the bound of 0.9 leaves a little room.
    EXPECT_GT(position().z, z + 0.9f);
    EXPECT_FALSE(player->childColliderObject);  // destroyed at the end of the frame
}

}  // namespace
}  // namespace loomline::testing
