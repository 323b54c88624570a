// Moving and overhead obstacles: frame counts and end holds of every motion, start delays, rolling axes,
// the compounding second set-up of an effect obstacle, and the overhead heights.
#include <cmath>
#include <vector>

#include "LevelFixture.h"
#include "game/level/GroundObstacleController.h"
#include "game/level/TopObstacleController.h"
#include "game/level/TopObstacleControllerV2.h"
#include "platform/core/GameObject.h"
#include "platform/core/Transform.h"

namespace loomline::testing {
namespace {

using loom::Quaternion;
using loom::Vector3;

// Checks obstacle motion by counting frames: once an obstacle is going, one frame is one step, and
// the number of steps in a sweep comes from its duration. Make builds an obstacle and fills its
// fields before its first frame, the level hub's LevelSpawned event sets it up, and RunUntilGoing
// gets past a random start delay so that later frames can be counted exactly. Sweep lengths are
// drawn during that event, so a seed has to be set before it. The overhead tests need no hub,
// because their components do their work on the first frame.
class Obstacles : public LevelTest {
protected:
    void SetUp() override {
        // The base call creates the scene that BuildFlow fills, so it has to come first.
        LevelTest::SetUp();
        BuildFlow();
    }
    // The default start has x = 0, so a sideways sweep can be read straight from the x position.
    // The fields are filled after AddComponent, which works because set-up reads them later, at
    // the level spawned event.
    GroundObstacleController* Make(MoveType type, Vector3 amount, float duration, Vector3 at = Vector3(0, 0, 5)) {
        loom::GameObject* go = scene_->CreateGameObject("Obstacle");
        go->transform()->setPosition(at);
        auto* o = go->AddComponent<GroundObstacleController>();
        o->moveType = type;
        o->localMoveAmount = amount;
        o->duration = duration;
        return o;
    }
    // Frames until the start delay has let the obstacle go (the frame that lets it go not counted).
    int RunUntilGoing(GroundObstacleController* o) {
        int frames = 0;
        // The cap turns a delay that never ends into a failed check instead of a hang. The longest
        // wait expected in these tests is about 121 frames.
        while (!o->canGo && frames < 1000) {
            RunFrames(1);
            ++frames;
        }
        return frames;
    }
};

// One sweep of 100 x duration frames each way, with one still frame at each end.
TEST_F(Obstacles, PositionSweepsOutAndBackWithAStillFrameAtEachEnd) {
    auto* o = Make(MoveType::position, Vector3(10, 0, 0), 1.0f);
    hub().LevelSpawned();
    RunUntilGoing(o);
    std::vector<float> xs;
    // A full cycle is 202 frames: 100 out, one still, 100 back, one still. 404 frames therefore
    // record two cycles.
    for (int i = 0; i < 404; ++i) {
        RunFrames(1);
        xs.push_back(o->transform()->position().x);
    }
    // Ten units over 100 steps is 0.1 a frame. The first recorded frame is already at 0.1, so the
    // obstacle had not moved when its wait ended, and xs[99] is the first to reach 10.
    for (int i = 0; i < 100; ++i) EXPECT_NEAR(xs[i], 0.1f * (i + 1), 1e-4f) << "out, frame " << i;
    EXPECT_NEAR(xs[100], 10.0f, 1e-4f);  // held at the far end
    for (int i = 0; i < 100; ++i) EXPECT_NEAR(xs[101 + i], 10.0f - 0.1f * (i + 1), 1e-4f) << "back, frame " << i;
    EXPECT_NEAR(xs[201], 0.0f, 1e-4f);   // held at the start
    EXPECT_NEAR(xs[202], 0.1f, 1e-4f);   // and out again
    EXPECT_NEAR(xs[301], 10.0f, 1e-4f);
    EXPECT_NEAR(xs[302], 10.0f, 1e-4f);
    EXPECT_NEAR(xs[303], 9.9f, 1e-4f);
}

// The drawn factor replaces the duration of 1 with one from 0.5 to 2, which gives sweeps of 50 to
// 200 steps. The draw happens inside LevelSpawned, so duration and maxStep can be checked before
// any frame runs.
TEST_F(Obstacles, RotateAndBackDrawsItsSweepLengthOncePerLevel) {
    for (int seed = 0; seed < 40; ++seed) {
        loom::Random::InitState(seed);
        auto* o = Make(MoveType::rotateAndBack, Vector3(0, 0, 90), 1.0f);
        hub().LevelSpawned();
        EXPECT_GE(o->duration, 0.5f);
        EXPECT_LE(o->duration, 2.0f);
        EXPECT_FLOAT_EQ(o->maxStep, 100.0f * o->duration);
        RunUntilGoing(o);
        int out = 0;
        // A sweep length need not be whole: with maxStep 75.5 the obstacle takes 76 steps and
        // turns round on frame 77, so out is 77 and out - 1 is the rounded-up 76.
        do {
            RunFrames(1);
            ++out;
        } while (o->isGoingForward && out < 1000);
        // The frame that turns it round moves nothing; the others each advanced one step.
        EXPECT_EQ(out - 1, static_cast<int>(std::ceil(o->maxStep))) << "seed " << seed;
        EXPECT_GE(out - 1, 50);
        EXPECT_LE(out - 1, 200);
        // Each seed gets its own obstacle, and the old one is removed before the next
        // LevelSpawned.
        loom::Destroy(o->gameObject());
        RunFrames(1);
    }
}

// A spin has no start delay, so canGo is already set when the event returns. With duration 2 a
// full turn takes 200 steps of 1.8 degrees: 400 steps end where they began, and 50 more add 90
// degrees. The step count runs on past 200 rather than wrapping or reversing.
TEST_F(Obstacles, SpinStartsWithTheNextFrameAndNeverTurnsBack) {
    auto* o = Make(MoveType::rotation, Vector3(0, 360, 0), 2.0f);
    hub().LevelSpawned();
    EXPECT_TRUE(o->canGo);
    RunFrames(1);
    EXPECT_FLOAT_EQ(o->step, 1.0f);
    RunFrames(399);
    EXPECT_FLOAT_EQ(o->step, 400.0f);  // two full turns, still counting up
    EXPECT_LT(Quaternion::Angle(o->transform()->localRotation(), Quaternion::identity()), 0.01f);
    RunFrames(50);
    EXPECT_NEAR(Quaternion::Angle(o->transform()->localRotation(), Quaternion::Euler(0, 90, 0)), 0.0f, 0.01f);
}

TEST_F(Obstacles, OtherMotionsWaitUpToTheShorterOfDurationAndTwoSeconds) {
    const struct { float duration; float longest; } cases[] = {{0.5f, 0.5f}, {1.5f, 1.5f}, {3.0f, 2.0f}};
    for (const auto& c : cases) {
        std::vector<int> waits;
        for (int seed = 0; seed < 20; ++seed) {
            loom::Random::InitState(seed);
            auto* o = Make(MoveType::position, Vector3(1, 0, 0), c.duration);
            hub().LevelSpawned();
            waits.push_back(RunUntilGoing(o));
            // At 60 frames a second the limits are 31, 91 and 121 frames; the extra frame allows
            // for a delay that ends between two frames.
            EXPECT_LE(waits.back(), static_cast<int>(c.longest * 60.0f) + 1) << "duration " << c.duration;
            loom::Destroy(o->gameObject());
            RunFrames(1);
        }
        EXPECT_NE(*std::min_element(waits.begin(), waits.end()), *std::max_element(waits.begin(), waits.end()))
            << "obstacles with the same duration should be out of step";
    }
}

TEST_F(Obstacles, RollingAxisFollowsTheSlideDirection) {
    struct Case { Vector3 amount; Vector3 start; };
    for (const Case& c : {Case{Vector3(8, 0, 0), Vector3(-4, 0, 10)}, Case{Vector3(0, 0, -5), Vector3(2, 0, 20)}}) {
        auto* o = Make(MoveType::positionWithRolling, c.amount, 1.0f, c.start);
        // Calling the handler directly sets up this obstacle alone, as the one from the first case
        // is still in the scene. Setting canGo by hand skips the random delay, so three frames are
        // exactly three steps.
        o->OnLevelSpawned();
        o->canGo = true;
        RunFrames(3);
        const Vector3 delta = c.amount / 100.0f;
        EXPECT_NEAR((o->transform()->position() - (c.start + delta * 3.0f)).magnitude(), 0.0f, 1e-4f);
        // The roll comes from the distance moved minus the start position, not from the distance
        // alone. In the first case x gives (0.24 + 4) / 0.019199, about 220.8 degrees; in the
        // second z gives (-0.15 - 20) / 0.019199, about -1049.5 degrees, the same rotation as
        // 30.5.
        const Vector3 roll = (delta * 3.0f - c.start) / 0.019199f;
        // Sideways slides roll about the backward axis, slides along the track about the right axis.
        const Quaternion expected =
            c.amount.x != 0 ? Quaternion::Euler(0, 0, -roll.x) : Quaternion::Euler(roll.z, 0, 0);
        EXPECT_LT(Quaternion::Angle(o->transform()->localRotation(), expected), 0.05f);
    }
}

// Each set-up multiplies maxStep by the duration, starting from 100: 100 x 2 = 200, then 200 x 2 =
// 400. The step vector is divided by the new count, so the sweep keeps its length and only slows
// down.
TEST_F(Obstacles, EffectSetUpTwiceCompoundsItsSweep) {
    loom::GameObject* parent = scene_->CreateGameObject("Carrier");
    parent->transform()->setPosition(Vector3(5, 0, 0));
    auto* o = Make(MoveType::position, Vector3(0, 0, 4), 2.0f);
    // Passing false keeps the local position at (0, 0, 5) under the carrier, so the world x
    // becomes 5 and the two spaces can be told apart.
    o->transform()->SetParent(parent->transform(), false);
    o->isEffect = true;

    hub().LevelSpawned();  // already there when the level is spawned: first set-up
    EXPECT_FLOAT_EQ(o->maxStep, 200.0f);
    RunFrames(1);          // its first frame: the second set-up, then one step
    EXPECT_FLOAT_EQ(o->maxStep, 400.0f);
    EXPECT_NEAR(o->deltaVector.z, 4.0f / 400.0f, 1e-7f);
    EXPECT_NEAR(o->maxStep * o->deltaVector.z, 4.0f, 1e-5f);  // same ground, twice the frames
    EXPECT_NEAR(o->transform()->localPosition().z, 5.01f, 1e-5f);  // in its parent's space
    EXPECT_NEAR(o->transform()->position().x, 5.0f, 1e-5f);
    // An effect goes on its first frame, although other position obstacles wait for a random
    // delay.
    EXPECT_TRUE(o->canGo);
}

TEST_F(Obstacles, EffectRotateAndBackDrawsItsFactorAgain) {
    auto* o = Make(MoveType::rotateAndBack, Vector3(0, 0, 30), 1.0f);
    o->isEffect = true;
    loom::Random::InitState(5);
    hub().LevelSpawned();
    const float first = o->duration;
    const float firstSteps = o->maxStep;
    EXPECT_FLOAT_EQ(firstSteps, 100.0f * first);
    RunFrames(1);
    EXPECT_NE(o->duration, first);
    EXPECT_GE(o->duration, first * 0.5f);
    EXPECT_LE(o->duration, first * 2.0f);
    EXPECT_FLOAT_EQ(o->maxStep, firstSteps * o->duration);  // compounded on the first sweep length
}

// A rotation would be going as soon as the event returned, so canGo still being false shows that
// an inactive obstacle was not reached.
TEST_F(Obstacles, DisabledObstacleMissesTheLevelSpawnedEvent) {
    auto* o = Make(MoveType::rotation, Vector3(0, 90, 0), 1.0f);
    o->gameObject()->SetActive(false);
    hub().LevelSpawned();
    EXPECT_FALSE(o->canGo);
    EXPECT_FLOAT_EQ(o->maxStep, 100.0f);
}

class Overhead : public LevelTest {
protected:
    // Parts are children of the root, so the root's vertical scale also multiplies theirs.
    loom::Transform* Part(loom::GameObject* root, const char* name) {
        return scene_->CreateGameObject(name, root->transform())->transform();
    }
};

// The vertical scale is the height divided by 15, so 6 gives 0.4. It replaces the old y scale of 3
// instead of multiplying it, while x and z stay. Parts keep their own fractions: at height 7.5 the
// left one ends at 0.5 x 0.8 = 0.4 overall.
TEST_F(Overhead, HeightBecomesTheVerticalScaleAndPartsTakeTheirFractions) {
    const struct { float height; float scale; } cases[] = {{15.0f, 1.0f}, {7.5f, 0.5f}, {0.0f, 0.0f}, {6.0f, 0.4f}};
    for (const auto& c : cases) {
        loom::GameObject* root = scene_->CreateGameObject("Top");
        root->transform()->setLocalScale(Vector3(2, 3, 4));
        auto* top = root->AddComponent<TopObstacleController>();
        top->LeftObstacle = Part(root, "Left");
        top->MidObstacle = Part(root, "Mid");
        top->RightObstacle = Part(root, "Right");
        top->obstacleHeight = c.height;
        top->obstacleHeightPercents = {0.8f, 0.2f, 0.6f};
        RunFrames(1);
        EXPECT_NEAR(root->transform()->localScale().y, c.scale, 1e-6f) << "height " << c.height;
        EXPECT_FLOAT_EQ(root->transform()->localScale().x, 2.0f);
        EXPECT_FLOAT_EQ(root->transform()->localScale().z, 4.0f);
        EXPECT_FLOAT_EQ(top->LeftObstacle->localScale().y, 0.8f);
        EXPECT_FLOAT_EQ(top->MidObstacle->localScale().y, 0.2f);
        EXPECT_FLOAT_EQ(top->RightObstacle->localScale().y, 0.6f);
        loom::Destroy(root);
        RunFrames(1);
    }
}

// Here the drawn values are local heights in units, not scale fractions, and they are written back
// into obstacleHeightPercents. Each part's y of 9 is replaced while its x and z are kept.
TEST_F(Overhead, RandomPartsAlwaysHangBetweenThreeAndFiveUnits) {
    for (int seed = 0; seed < 50; ++seed) {
        loom::Random::InitState(seed);
        loom::GameObject* root = scene_->CreateGameObject("TopRandom");
        auto* top = root->AddComponent<TopObstacleControllerV2>();
        loom::Transform* parts[] = {Part(root, "Left"), Part(root, "Mid"), Part(root, "Right")};
        for (loom::Transform* p : parts) p->setLocalPosition(Vector3(1, 9, 2));
        top->LeftObstacle = parts[0];
        top->MidObstacle = parts[1];
        top->RightObstacle = parts[2];
        top->obstacleHeightPercents = {0, 0, 0};
        // Clearing the record makes the log check below count only this seed's message.
        loom::Log::ClearRecord();
        RunFrames(1);
        EXPECT_NE(loom::Log::Find(" RANDOM "), std::string::npos);
        EXPECT_FLOAT_EQ(top->obstacleHeight, 5.0f);
        for (int i = 0; i < 3; ++i) {
            const Vector3 p = parts[i]->localPosition();
            EXPECT_GE(p.y, 3.0f);
            EXPECT_LE(p.y, 5.0f);
            EXPECT_FLOAT_EQ(p.y, top->obstacleHeightPercents[static_cast<std::size_t>(i)]);
            EXPECT_FLOAT_EQ(p.x, 1.0f);
            EXPECT_FLOAT_EQ(p.z, 2.0f);
        }
        loom::Destroy(root);
        RunFrames(1);
    }
}

}  // namespace
}  // namespace loomline::testing
