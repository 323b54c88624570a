// The tweening layer: moves and scales reach their end exactly at their duration, delays read the start
// value late, eases shape the way, callbacks chain, shakes come back home, and tweens die with their
// target or their link.
#include <gtest/gtest.h>

#include <vector>

#include "platform/core/Engine.h"
#include "platform/core/Scene.h"
#include "platform/core/Time.h"
#include "platform/tween/TweenSystem.h"
#include "platform/tween/Tweens.h"

namespace loom {
namespace {

// Steps an Engine holding a TweenSystem by hand in fixed frames of a sixtieth of a second, so
// every expected value follows from the number of frames run. Tests start tweens on a transform,
// run some frames and compare where it is. The list of running tweens is static and outlives a
// test, so the fixture clears it both before and after.
constexpr double kFrame = 1.0 / 60.0;

// Counts how often callbacks ran, and is also a component that a tween can be linked to.
struct Owner : Component {
    int completions = 0;
    void Done() { ++completions; }
};

class TweensTest : public ::testing::Test {
protected:
    void SetUp() override {
        Time::Reset();
        Tweens::KillAll();
        engine.AddSystem(&tweens);
        target = scene.CreateGameObject("Target")->transform();
    }
    // Runs before the fixture's members are destroyed, so no tween is left pointing into a scene
    // that is gone.
    void TearDown() override { Tweens::KillAll(); }
    // Rounds to the nearest frame, because a bare cast cuts down: 0.1 s is 6 frames, but a
    // quotient a hair below 6 would give 5.
    void Seconds(double s) { engine.RunFrames(static_cast<int>(s / kFrame + 0.5), kFrame); }

    Scene scene;
    Engine engine{scene};
    TweenSystem tweens;
    Transform* target = nullptr;
};

void ExpectNear(Vector3 a, Vector3 b, float tol = 1e-4f) {
    EXPECT_NEAR(a.x, b.x, tol);
    EXPECT_NEAR(a.y, b.y, tol);
    EXPECT_NEAR(a.z, b.z, tol);
}

TEST_F(TweensTest, MoveIsLinearAndLandsOnItsEndPointAtItsDuration) {
    Tweens::Move(target, {0, 0, 6}, 2.0f);
    Seconds(0.5);
    ExpectNear(target->position(), {0, 0, 1.5f});
    Seconds(1.5);
    // Compared exactly: the last step has to set the end point itself, not a sum of small steps
    // that comes close.
    EXPECT_EQ(target->position(), Vector3(0, 0, 6));
    EXPECT_EQ(Tweens::ActiveCount(), 0);
}

TEST_F(TweensTest, LegsWithDelaysStartFromWhereThePreviousLegEnded) {
    // Three legs one after another, as a walk along a path of points: 2 s, 1 s and 1 s.
    const Vector3 points[] = {{0, 0, 4}, {2, 0, 4}, {2, 0, 6}};
    const float durations[] = {2, 1, 1};
    float delay = 0;
    for (int i = 0; i < 3; ++i) {
        // All three tweens are started now and wait with delays of 0, 2 and 3 s, so each must read
        // its start only when its turn comes.
        Tweens::Move(target, points[i], durations[i]).SetDelay(delay);
        delay += durations[i];
    }
    std::vector<Vector3> seen;
    for (int f = 0; f < 240; ++f) {
        engine.RunFrame(kFrame);
        seen.push_back(target->position());
    }
    // Every leg moves at 2 units a second, about 0.033 a frame, so a corner cut by even one frame
    // would miss the 0.001 limit.
    for (const Vector3& p : points) {
        bool passed = false;
        for (const Vector3& s : seen) passed |= Vector3::Distance(s, p) < 1e-3f;
        EXPECT_TRUE(passed) << "never passed " << fmt::format("{}", p);
    }
    // seen[n] is the position after n + 1 frames, so index 59 is 1 s and index 149 is 2.5 s.
    ExpectNear(seen[59], {0, 0, 2});      // halfway along the first leg after 1 s
    ExpectNear(seen[149], {1, 0, 4});     // halfway along the second leg after 2.5 s
    EXPECT_EQ(seen.back(), points[2]);
}

TEST_F(TweensTest, StartValueIsReadWhenTheDelayEnds) {
    Tweens::Move(target, {10, 0, 0}, 1.0f).SetDelay(1.0f);
    Seconds(0.5);
    target->setPosition({4, 0, 0});  // moved by someone else during the delay
    Seconds(1.0);
    // Halfway from 4 to 10 is 7; a start value read when the tween was made would give 5.
    ExpectNear(target->position(), {7, 0, 0});
}

TEST_F(TweensTest, UniformScaleEasesInCubicallyThenChainsFromItsCallback) {
    target->setLocalScale({2, 3, 4});
    Owner* owner = scene.CreateGameObject("Owner")->AddComponent<Owner>();
    Transform* t = target;
    Tweens::ScaleUniform(target, 2.4f, 0.2f)
        .SetEase(Ease::InCubic)
        .SetLink(owner)
        .OnComplete([owner, t] {
            owner->Done();
            // Starts a tween from inside the callback of the one just finishing; it has to begin
            // at 2.4 and run its own 0.8 s.
            Tweens::ScaleUniform(t, 0.0f, 0.8f).SetEase(Ease::InCubic);
        });
    engine.RunFrames(6, kFrame);  // 0.1 s: half the time, an eighth of the way
    // Half the time cubed is 0.125. Each axis goes from its own start to 2.4, giving 2.05, 2.925
    // and 3.8.
    const float k = 0.125f;
    ExpectNear(target->localScale(), {2 + 0.4f * k, 3 - 0.6f * k, 4 - 1.6f * k});
    engine.RunFrames(6, kFrame);
    EXPECT_EQ(owner->completions, 1);
    // The exact match also shows that the chained tween does not advance in the frame that created
    // it.
    EXPECT_EQ(target->localScale(), Vector3(2.4f, 2.4f, 2.4f));
    Seconds(0.8);
    EXPECT_EQ(target->localScale(), Vector3::zero());
    EXPECT_EQ(owner->completions, 1);
}

TEST_F(TweensTest, ShakeJittersWithinItsStrengthAndComesBackHome) {
    target->setLocalPosition({1, 2, 3});
    Tween shake = Tweens::ShakePosition(target, 0.25f, 0.5f, 100, 100, true);
    float farthest = 0;
    // The shake lasts 15 frames, so these 14 samples all fall while it is running; the next 0.1 s
    // carries it past its end.
    for (int f = 0; f < 14; ++f) {
        engine.RunFrame(kFrame);
        farthest = std::max(farthest, Vector3::Distance(target->localPosition(), {1, 2, 3}));
    }
    EXPECT_GT(farthest, 0.05f);
    EXPECT_LE(farthest, 0.5f + 1e-4f);
    Seconds(0.1);
    EXPECT_FALSE(shake.IsActive());
    ExpectNear(target->localPosition(), {1, 2, 3});
}

TEST_F(TweensTest, CompletingAShakeAtOnceRestoresThePositionAndKeepsOtherMoves) {
    Tween shake = Tweens::ShakePosition(target, 1.0f, 0.5f, 20, 90, false);
    engine.RunFrames(7, kFrame);
    target->setLocalPosition(target->localPosition() + Vector3(0, 0, 5));  // a follower moved it meanwhile
    shake.Complete();
    EXPECT_FALSE(shake.IsActive());
    // Only the shake's own offset is taken away. Putting back the position saved at its start
    // would give 0 and lose the 5 added meanwhile.
    ExpectNear(target->localPosition(), {0, 0, 5});
}

TEST_F(TweensTest, CompleteJumpsToTheEndAndCallsBackOnceKillDoesNeither) {
    Owner* owner = scene.CreateGameObject("Owner")->AddComponent<Owner>();
    Tween a = Tweens::Move(target, {0, 5, 0}, 3.0f).OnComplete([owner] { owner->Done(); });
    a.Complete();
    // The handle is already finished, so the second call must not run the callback again.
    a.Complete();
    EXPECT_EQ(target->position(), Vector3(0, 5, 0));
    EXPECT_EQ(owner->completions, 1);

    Tween b = Tweens::Move(target, {0, 9, 0}, 1.0f).OnComplete([owner] { owner->Done(); });
    Seconds(0.5);
    b.Kill();
    Seconds(1.0);
    // Killed halfway from 5 to 9, the target stays at 7.
    ExpectNear(target->position(), {0, 7, 0});
    EXPECT_EQ(owner->completions, 1);
}

TEST_F(TweensTest, TweensDieWithTheirTargetOrTheirLinkWithoutCallingBack) {
    Owner* owner = scene.CreateGameObject("Owner")->AddComponent<Owner>();
    GameObject* doomed = scene.CreateGameObject("Doomed");
    Tween onTarget = Tweens::Move(doomed->transform(), {1, 1, 1}, 1.0f).OnComplete([owner] { owner->Done(); });
    GameObject* linkOwner = scene.CreateGameObject("LinkOwner");
    // This one loses its link while its target lives on; onTarget is the opposite case.
    Tween linked = Tweens::ScaleUniform(target, 3.0f, 1.0f).SetLink(linkOwner).OnComplete([owner] { owner->Done(); });
    Seconds(0.25);
    Destroy(doomed);
    Destroy(linkOwner);
    Seconds(0.1);
    EXPECT_FALSE(onTarget.IsActive());
    EXPECT_FALSE(linked.IsActive());
    // Taken after the link is gone; a tween still running would change the scale during the next
    // second.
    const Vector3 frozen = target->localScale();
    Seconds(1.0);
    EXPECT_EQ(target->localScale(), frozen);
    EXPECT_EQ(owner->completions, 0);
    EXPECT_EQ(Tweens::ActiveCount(), 0);
}

TEST_F(TweensTest, KillByTargetStopsOnlyThatTargetsTweens) {
    Transform* other = scene.CreateGameObject("Other")->transform();
    Tweens::Move(target, {0, 0, 1}, 1.0f);
    Tween keep = Tweens::Move(other, {0, 0, 1}, 1.0f);
    Tweens::Kill(target);
    Seconds(1.0);
    EXPECT_EQ(target->position(), Vector3::zero());
    EXPECT_EQ(other->position(), Vector3(0, 0, 1));
    // Inactive because it finished, as the position above shows, not because the kill reached it.
    EXPECT_FALSE(keep.IsActive());
}

}  // namespace
}  // namespace loom
