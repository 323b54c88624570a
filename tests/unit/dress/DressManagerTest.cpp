// The dress amount: its loss rates, the hit windows, the minimum, the door transfers and what a yarn
// ball does to them, the level's starting colour, and the quad's pose.
#include "platform/particles/ParticleSystem.h"
#include "tests/unit/player/PlayerFixture.h"
#include "tests/support/CaseNames.h"

namespace loomline::testing {
namespace {

// Drives the dress amount through hub events, direct field writes and elapsed frames, then
// compares it with hand-worked rates. Two kinds of change meet in DressAmount: the steady loss
// from falling, touch and hits, and the door transfer, a coroutine that moves its share over time
// and keeps the rest in dressToAddLeft. While the level runs, the amount is clamped and reported
// frame by frame, so tolerances are mostly a frame or two of change. The rope particle system is
// stopped before it is handed to the dress, so emission seen later was started by the dress.
class DressTest : public PlayerTest {
protected:
    void SetUp() override {
        PlayerTest::SetUp();
        rope = scene->CreateGameObject("RopeParticles", dress->transform())->AddComponent<loom::ParticleSystem>();
        rope->Stop();
        dress->ropeParticleSystem = rope;
    }
    loom::ParticleSystem* rope = nullptr;
};

// The two flags and the hit count are written straight into the dress, and perSecond is the loss
// they should add up to.
struct LossCase {
    bool falling, touch;
    int hits;
    float perSecond;
};

class DressLoss : public DressTest, public ::testing::WithParamInterface<LossCase> {};

TEST_P(DressLoss, UnstitchesAtItsRate) {
    const LossCase c = GetParam();
    // A start of 1.3 leaves room on both sides: the largest loss here, 0.45 a second for half a
    // second, ends at 1.075, well above the minimum of 0.5.
    dress->DressAmount = 1.3f;
    dress->isFalling = c.falling;
    dress->isUnstitching = c.touch;
    dress->unStitchingObstacleHitAmount = c.hits;
    Frames(30);
    EXPECT_NEAR(1.3f - dress->DressAmount, c.perSecond * 0.5f, 1e-4f);
    EXPECT_EQ(rope->isEmitting(), c.perSecond > 0);
}

// A counted hit costs 0.225 a second and hits add up. A held finger costs 0.09, but not on the
// ground unless a hit is being counted: 0.225 + 0.09 = 0.315.
INSTANTIATE_TEST_SUITE_P(Rates, DressLoss,
                         ::testing::Values(LossCase{true, true, 0, 0.09f},    // gliding with a held finger
                                           LossCase{false, true, 0, 0.0f},    // a finger on the ground
                                           LossCase{true, false, 0, 0.0f},    // a plain fall
                                           LossCase{false, false, 1, 0.225f}, // a counted hit
                                           LossCase{false, true, 1, 0.315f},  // a finger during a hit window
                                           LossCase{false, false, 2, 0.45f}),
                         loomline::testing::NamedBy([](const LossCase& c) {
                             return std::string(c.falling ? "falling" : "on_the_ground") + (c.touch ? "_finger_held" : "") + "_" +
                                    std::to_string(c.hits) + "_hits";
                         }));

TEST_F(DressTest, OneHitCostsPointOneEightTwoOverlappingHitsAddUp) {
    dress->DressAmount = 1.2f;
    hub().ObstacleHit();
    Seconds(1.0);
    // A loss of 0.18 at 0.225 a second means a window of 0.8 seconds, so after a full second the
    // count is back to zero. The tolerance allows one extra frame of loss.
    EXPECT_NEAR(dress->DressAmount, 1.2f - 0.18f, 0.225f / 60 + 1e-4f);
    EXPECT_EQ(dress->unStitchingObstacleHitAmount, 0);

    dress->DressAmount = 1.2f;
    hub().ObstacleHit();
    // The second hit comes at 0.4 seconds, inside the first one's 0.8, so both count until 0.8 and
    // the loss doubles to 0.45 a second. The total is still two full hits, 2 x 0.18 = 0.36.
    Seconds(0.4);
    hub().ObstacleHit();
    const float before = dress->DressAmount;
    Seconds(0.2);  // both counted
    EXPECT_NEAR(before - dress->DressAmount, 0.45f * 0.2f, 1e-3f);
    Seconds(1.0);
    EXPECT_NEAR(1.2f - dress->DressAmount, 0.36f, 0.225f / 30 + 1e-4f);
}

TEST_F(DressTest, AtTheMinimumUnstitchingStopsAndNoDressIsReportedEveryFrame) {
    dress->DressAmount = 0.52f;
    // Three hits cost 0.675 a second, about 0.011 a frame, so 0.52 reaches the minimum of 0.5 on
    // the second frame. The first report is therefore still true and the last false, with one
    // report for each of the 30 frames.
    dress->unStitchingObstacleHitAmount = 3;
    probe->haveDress.clear();
    Seconds(0.5);
    EXPECT_FLOAT_EQ(dress->DressAmount, 0.5f);
    EXPECT_FALSE(rope->isEmitting());
    ASSERT_EQ(probe->haveDress.size(), 30u);
    EXPECT_TRUE(probe->haveDress.front());
    EXPECT_FALSE(probe->haveDress.back());
}

TEST_F(DressTest, AYarnBallSettlesTheRestOfAWrongDoorAtOnce) {
    dress->DressAmount = 1.1f;
    hub().PlayerPassedDoor(false);
    EXPECT_EQ(pieces(), 3);  // three cloth pieces fly off
    EXPECT_EQ(rope->emission.rateOverTime, 100.0f);
    Seconds(0.2);
    // A wrong door takes 0.5 at about one unit a second, so 0.2 seconds bring 1.1 to roughly 0.9.
    EXPECT_NEAR(dress->DressAmount, 0.9f, 1.5f / 60);
    // The rest is negative for a wrong door, about -0.3 here, so adding it lowers the amount. The
    // ball applies it in one go and adds its own 0.1, ending at 0.7 whatever frame it arrives on.
    const float left = dress->dressToAddLeft;
    const float before = dress->DressAmount;
    hub().BallOfRopeCollected(loom::Color::red());
    EXPECT_NEAR(dress->DressAmount, before + left + 0.1f, 1e-5f);
    EXPECT_NEAR(dress->DressAmount, 1.1f - 0.5f + 0.1f, 1e-5f);
    EXPECT_EQ(dress->dressToAddLeft, 0);
    EXPECT_EQ(rope->emission.rateOverTime, 50.0f);
    // With no rest left, a second ball adds just its 0.1: 0.7 becomes 0.8.
    hub().BallOfRopeCollected(loom::Color::red());
    EXPECT_NEAR(dress->DressAmount, 0.8f, 1e-5f);
}

TEST_F(DressTest, ACorrectDoorFillsToTheMaximumAndRunsItsWholeTransfer) {
    dress->DressAmount = 1.1f;
    hub().PlayerPassedDoor(true);
    Seconds(0.2);
    EXPECT_LT(dress->DressAmount, 1.4f - 0.05f);
    Seconds(0.15);
    // Clamped every frame, but the transfer's step comes at the end of the frame, after the clamp.
    EXPECT_NEAR(dress->DressAmount, 1.4f, 1.1f / 60);
    EXPECT_GE(dress->DressAmount, 1.4f);
    hub().BallOfRopeCollected(loom::Color::red());  // in between: the transfer's rest is added, then clamped
    Frames(1);
    EXPECT_FLOAT_EQ(dress->DressAmount, 1.4f);

    // The amount meets the maximum after about 0.3 seconds, yet the transfer goes on for about
    // 0.9. Being full does not end the routine early.
    dress->DressAmount = 1.1f;
    hub().PlayerPassedDoor(true);
    Seconds(0.85);
    EXPECT_GT(dress->dressToAddLeft, 0);
    Seconds(0.1);
    EXPECT_LE(dress->dressToAddLeft, 0);
    EXPECT_FALSE(scene->coroutines().IsRunning(dress->doorRoutine));
}

TEST_F(DressTest, ASecondDoorStopsTheFirstAndDropsItsRest) {
    dress->DressAmount = 1.2f;
    hub().PlayerPassedDoor(false);
    Seconds(0.1);
    const float afterFirst = dress->DressAmount;  // 0.1 of the 0.5 cut so far
    hub().PlayerPassedDoor(false);
    Seconds(1.0);
    // The first cut has about 0.4 to go when the second door arrives. Dropping it gives 1.1 - 0.5
    // = 0.6; keeping it would push the amount down to the minimum of 0.5, outside the tolerance.
    EXPECT_NEAR(dress->DressAmount, afterFirst - 0.5f, 1.5f / 60);
}

TEST_F(DressTest, LevelOneAlwaysStartsWithColourFourOfThePalette) {
    for (int run = 0; run < 3; ++run) {
        // The seed changes on every run, yet the colour must stay at index 3, which shows that
        // level one does not depend on the draw.
        loom::Random::InitState(100 + run);
        probe->trace.clear();
        hub().LevelSpawned();
        EXPECT_EQ(probe->trace, std::vector<std::string>{fmt::format("Yarn {}", loom::Color(levels->clothColors[3]))});
    }
    EXPECT_NEAR(dress->DressAmount, 1.3f, 1e-5f);  // each announcement counts as a collected ball
}

TEST_F(DressTest, TheDressOfTheCharacterBeingClearedAnnouncesNoStartingColour) {
    // The old character stays in the scene until the end of the frame, so both dresses are present
    // when the hub announces the level. If the old one answered too, there would be two yarn
    // entries and the new dress would stand at 1.2.
    loom::Destroy(player->gameObject());
    BuildCharacter();  // the next level's character, while the old one waits for the end of the frame
    hub().LevelSpawned();
    EXPECT_EQ(probe->Count(fmt::format("Yarn {}", loom::Color(levels->clothColors[3]))), 1);
    EXPECT_NEAR(dress->DressAmount, 1.1f, 1e-5f);  // its own announcement only
}

TEST_F(DressTest, LaterLevelsDrawTheirStartingColourFromTheSeededGenerator) {
    levels->datas->nLevelNumber = 4;
    // Seeding twice with the same number lets the test draw the expected index first. It holds as
    // long as the dress's draw is the first one made after the seed.
    loom::Random::InitState(5);
    const int expected = loom::Random::Range(0, static_cast<int>(levels->clothColors.size()));
    loom::Random::InitState(5);
    hub().LevelSpawned();
    EXPECT_EQ(probe->trace.back(), fmt::format("Yarn {}", loom::Color(levels->clothColors[expected])));
}

TEST_F(DressTest, AfterTheLevelEndsTheAmountIsNoLongerClampedNorReported) {
    hub().CompleteLevel();
    probe->haveDress.clear();
    // 3.0 is far above the maximum of 1.4 and two hits are pending, so either a clamp or a loss
    // would show as a change.
    dress->DressAmount = 3.0f;
    dress->unStitchingObstacleHitAmount = 2;
    Frames(10);
    EXPECT_EQ(dress->DressAmount, 3.0f);
    EXPECT_TRUE(probe->haveDress.empty());
    EXPECT_FALSE(rope->isEmitting());
}

TEST_F(DressTest, ADoorDrivingTheAmountBelowZeroFailsTheLevel) {
    // The minimum is lowered because the usual 0.5 would keep the amount from going below zero.
    // From 0.2 a wrong door aims at -0.3 and crosses zero part-way, which must end the game once
    // and stop the transfer.
    dress->realMinDressAmount = -1.0f;
    dress->DressAmount = 0.2f;
    hub().PlayerPassedDoor(false);
    Seconds(0.5);
    EXPECT_EQ(probe->Count("Failed"), 1);
    EXPECT_TRUE(dress->isGameEnded);
    EXPECT_FALSE(scene->coroutines().IsRunning(dress->doorRoutine));
}

// One row of the pose table; `what` serves both as the failure message and as the source of the
// test's name.
struct PoseCase {
    const char* what;
    float amount;
    bool falling;
    loom::Vector3 position;
    float xAngle;  // of the quad's world rotation, in (-180, 180]
};

class QuadPose : public DressTest, public ::testing::WithParamInterface<PoseCase> {};

TEST_P(QuadPose, FollowsTheCurveOfTheAmount) {
    // The fixture's curve is a line from (0.3, 0.4) to (0.75, 1): c = 0.4 at the full 1.4.
    const PoseCase c = GetParam();
    // Marking the game as ended switches off loss and clamping, so the amount set here is the one
    // the pose is worked out from.
    dress->isGameEnded = true;
    dress->DressAmount = c.amount;
    dress->isFalling = c.falling;
    Frames(1);
    const loom::Vector3 p = dress->quadTransform->localPosition();
    EXPECT_NEAR(p.x, c.position.x, 1e-4f) << c.what;
    EXPECT_NEAR(p.y, c.position.y, 1e-4f) << c.what;
    EXPECT_NEAR(p.z, c.position.z, 1e-4f) << c.what;
    float x = dress->quadTransform->eulerAngles().x;
    // Euler angles may come back as 270 for a tilt of -90; this brings them into the range of the
    // table.
    if (x > 180) x -= 360;
    EXPECT_NEAR(x, c.xAngle, 1e-2f) << c.what;
}

// a = c − 1; full dress a = −0.6; hips at local height 1.06, unrotated.
INSTANTIATE_TEST_SUITE_P(
    Rows, QuadPose,
    ::testing::Values(PoseCase{"full dress upright behind", 1.4f, false, {0, 0, 2.391f * -0.6f}, 0},
                      PoseCase{"full dress falling", 1.4f, true, {0, 0.453f + 1.06f - 1.8156f, 2.391f * -0.6f}, -90},
                      PoseCase{"thin dress", 0.5f, false, {0, 0.453f + 1.06f, 0}, 0},
                      PoseCase{"middle: the tilt holds at -90", 0.65f, false, {0, 1.513f - 0.3026f, -0.2391f}, -90},
                      PoseCase{"middle: half tilted", 1.1f, false, {0, 0.3026f, -0.9564f}, -40}),
    loomline::testing::NamedBy([](const PoseCase& c) { return c.what; }));

}  // namespace
}  // namespace loomline::testing
