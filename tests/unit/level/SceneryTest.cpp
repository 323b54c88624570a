// Scenery helpers and small props: the stair side choice, the upright keeper, the slicing plane,
// spectators' cheers, rope pieces losing their colliders out of view, and suction props starting near
// the character.
#include <algorithm>
#include <set>

#include "LevelFixture.h"
#include "game/dress/SuctionParticlesController.h"
#include "game/level/RoadStairSideChooser.h"
#include "game/level/RopeCollisionController.h"
#include "game/level/RotationResetter.h"
#include "game/level/SideCharacterAnimator.h"
#include "game/level/Slicer.h"
#include "game/player/PlayerController.h"
#include "platform/animation/Animator.h"
#include "platform/animation/AnimatorController.h"
#include "platform/core/GameObject.h"
#include "platform/core/Transform.h"
#include "platform/particles/ParticleSystem.h"
#include "platform/physics/BoxCollider.h"
#include "platform/render/MeshRenderer.h"

namespace loomline::testing {
namespace {

using loom::Vector3;

// The tests build small props in a scene, attach the component under test, run frames and read
// back what changed: a position, a material property, a trigger, a collider or a particle system.
// SetUp runs the base fixture first and then builds the flow, and the fixtures below that have
// their own SetUp call this one before adding anything. Waits are counted in frames of a sixtieth
// of a second, so 60 frames make one second. Chance is either replayed from a seed or held to a
// range.
class Scenery : public LevelTest {
protected:
    void SetUp() override {
        LevelTest::SetUp();
        BuildFlow();
    }
};

// Seeding twice with the same number makes the component draw the value already read here, so the
// side is predicted for each seed. This holds only while the component's first draw decides the
// side and nothing else draws before it.
TEST_F(Scenery, StairPieceMirrorsToTheOtherSideAboutHalfTheTime) {
    int mirrored = 0;
    for (int seed = 0; seed < 200; ++seed) {
        loom::Random::InitState(seed);
        const bool expectMirror = loom::Random::value() > 0.5f;
        loom::Random::InitState(seed);
        loom::GameObject* piece = scene_->CreateGameObject("Stairs");
        piece->transform()->setPosition(Vector3(2, 1, 30));
        piece->AddComponent<RoadStairSideChooser>();
        // The centred piece gets its component only after the first piece has been checked, so it
        // cannot use up the draw that was predicted.
        loom::GameObject* centred = scene_->CreateGameObject("Centred");
        centred->transform()->setPosition(Vector3(0, 1, 40));
        RunFrames(1);
        const Vector3 p = piece->transform()->position();
        EXPECT_EQ(p.x, expectMirror ? -2.0f : 2.0f) << "seed " << seed;
        EXPECT_EQ(p.y, 1.0f);
        EXPECT_EQ(p.z, 30.0f);
        // A true comparison adds 1, so this counts the pieces that ended on the negative side.
        mirrored += p.x < 0;
        centred->AddComponent<RoadStairSideChooser>();
        RunFrames(1);
        // At x = 0 both outcomes give the same place, since -0 compares equal to 0.
        EXPECT_EQ(centred->transform()->position().x, 0.0f);
        loom::Destroy(piece);
        loom::Destroy(centred);
    }
    // About 100 of 200 are expected with a standard deviation near 7, so 70 and 130 lie some four
    // deviations out. The seeds are fixed, so the count is the same on every run with the same
    // generator.
    EXPECT_GT(mirrored, 70);
    EXPECT_LT(mirrored, 130);
}

TEST_F(Scenery, RotationResetterKeepsItsObjectUpright) {
    loom::GameObject* parent = scene_->CreateGameObject("Turntable");
    loom::GameObject* child = scene_->CreateGameObject("Sign", parent->transform());
    child->AddComponent<RotationResetter>();
    // The parent turns after the component is attached, so the child would inherit the tilt unless
    // a later frame put its world rotation back.
    parent->transform()->setRotation(loom::Quaternion::Euler(10, 70, 30));
    RunFrames(1);
    EXPECT_LT(loom::Quaternion::Angle(child->transform()->rotation(), loom::Quaternion::identity()), 0.01f);
}

TEST_F(Scenery, SlicerFeedsItsPlaneToTheActiveRenderersMaterials) {
    loom::Material shared("Toon");
    loom::GameObject* target = scene_->CreateGameObject("Dress");
    auto* top = target->AddComponent<loom::MeshRenderer>();
    // One material fills two slots, which shows that the slicer collects by slot and does not
    // merge duplicates.
    top->setMaterials({&shared, &shared});
    loom::GameObject* hidden = scene_->CreateGameObject("Hidden", target->transform());
    hidden->AddComponent<loom::MeshRenderer>()->setMaterials({&shared});
    hidden->SetActive(false);
    loom::GameObject* lower = scene_->CreateGameObject("Hem", target->transform());
    lower->AddComponent<loom::MeshRenderer>()->setMaterials({&shared});

    loom::GameObject* plane = scene_->CreateGameObject("Plane");
    // A yaw of 90 turns forward to +x. The normal expected below is (-1, 0, 0), so it points
    // against the plane object's forward axis.
    plane->transform()->SetPositionAndRotation(Vector3(1, 2, 3), loom::Quaternion::Euler(0, 90, 0));
    auto* slicer = plane->AddComponent<Slicer>();
    slicer->thisObje = target;
    RunFrames(1);

    ASSERT_EQ(slicer->materials.size(), 3u);  // two slots of the top, then the hem; the hidden one skipped
    // The list must hold the very instances the renderers hold, because values set on other copies
    // would not reach what is drawn.
    EXPECT_EQ(slicer->materials[0], top->materials()[0]);
    EXPECT_EQ(slicer->materials[1], top->materials()[1]);
    EXPECT_EQ(slicer->materials[2], lower->GetComponent<loom::MeshRenderer>()->materials()[0]);
    for (loom::Material* m : slicer->materials) {
        EXPECT_EQ(m->GetVector("sliceCentre"), loom::Vector4(1, 2, 3, 0));
        const loom::Vector4 n = m->GetVector("sliceNormal");
        EXPECT_NEAR(n.x, -1.0f, 1e-5f);
        EXPECT_NEAR(n.z, 0.0f, 1e-5f);
        EXPECT_EQ(n.w, 0.0f);
    }
    EXPECT_FALSE(shared.HasProperty("sliceCentre"));  // instances only
}

// A spectator's state machine: it waits seated, and the trigger "Start" takes it to its cheer.
class Spectators : public Scenery {
protected:
    void SetUp() override {
        Scenery::SetUp();
        controller_.parameters = {{"Start", loom::AnimatorController::ParameterKind::Trigger}};
        controller_.states = {{"Sitting Clap Wait", nullptr, 1}, {"Cheer", nullptr, 1}};
        // States and parameters are named by their position in the lists above: from state 0 to
        // state 1 on parameter 0. Reordering either list changes what this transition means.
        controller_.transitions = {{0, 1, {{0, true}}, false, 1, 0.2f}};
    }
    // Returns the animator because the tests read the state and the trigger from it. The
    // spectators share one controller through a pointer, while each animator keeps its own state.
    loom::Animator* Spectator() {
        loom::GameObject* go = scene_->CreateGameObject("Spectator");
        auto* anim = go->AddComponent<loom::Animator>();
        anim->controller = &controller_;
        go->AddComponent<SideCharacterAnimator>()->animator = anim;
        return anim;
    }
    loom::AnimatorController controller_;
};

TEST_F(Spectators, CheerAtTheirOwnMomentsWithinASecond) {
    std::vector<loom::Animator*> crowd;
    for (int i = 0; i < 4; ++i) crowd.push_back(Spectator());
    // Playing the cheer first makes the check after the frame meaningful: the seated state can
    // then only come from the preparation.
    for (loom::Animator* a : crowd) a->Play("Cheer");
    RunFrames(1);  // the first run is prepared: everyone sits and waits
    for (loom::Animator* a : crowd) EXPECT_TRUE(a->IsInState(SideCharacterAnimator::waitName)) << a->currentStateName();
    const float podium = loom::Time::time();
    hub().PlayerAtPodium();
    // -1 marks a spectator whose trigger has not been seen; the first sighting overwrites it and
    // later frames leave it alone.
    std::vector<float> cheered(crowd.size(), -1);
    // 70 frames are about 1.17 seconds, a little more than the longest delay allowed below.
    for (int frame = 0; frame < 70; ++frame) {
        RunFrames(1);  // no animation step runs here, so a set trigger stays visible
        for (std::size_t i = 0; i < crowd.size(); ++i)
            if (cheered[i] < 0 && crowd[i]->GetTrigger(SideCharacterAnimator::startName)) cheered[i] = loom::Time::time();
    }
    std::set<float> moments;
    for (float t : cheered) {
        ASSERT_GE(t, 0) << "a spectator never cheered";
        // The trigger is only looked at after a frame has run, so the limit of one second gets one
        // frame of slack.
        EXPECT_LE(t - podium, 1.0f + 1.0f / 60.0f);
        moments.insert(t);
    }
    // The set drops equal times, so a size of 1 would mean that all four cheered together.
    EXPECT_GT(moments.size(), 1u);
}

TEST_F(Spectators, NewGameDuringTheDelayLeavesTheSpectatorWaiting) {
    loom::Animator* anim = Spectator();
    RunFrames(1);
    // A fixed seed gives the same delay on each run.
    loom::Random::InitState(3);
    hub().PlayerAtPodium();
    anim->Play("Cheer");
    // No frame runs between this call and the next check, so the return to the seated state has to
    // happen inside the event itself.
    GameMotor::Instance->OnPrepareNewGame.Raise(false);
    EXPECT_TRUE(anim->IsInState(SideCharacterAnimator::waitName)) << anim->currentStateName();
    // 90 frames are 1.5 seconds, past the longest delay, so a cheer still pending from the podium
    // would have shown up.
    RunFrames(90);
    EXPECT_FALSE(anim->GetTrigger(SideCharacterAnimator::startName));
}

class RopePiece : public Scenery {
protected:
    void SetUp() override {
        Scenery::SetUp();
        loom::GameObject* go = scene_->CreateGameObject("RopePiece");
        collider_ = go->AddComponent<loom::BoxCollider>();
        rope_ = go->AddComponent<RopeCollisionController>();
        // One frame runs before the test body, so the component is already in the running scene
        // when the view callbacks are called by hand.
        RunFrames(1);
    }
    loom::BoxCollider* collider_ = nullptr;
    RopeCollisionController* rope_ = nullptr;
};

TEST_F(RopePiece, LosesItsColliderOneSecondAfterLeavingTheView) {
    rope_->OnBecameInvisible();
    // 55 frames are about 0.92 seconds, just short of the wait; the 10 below bring it to 65, about
    // 1.08 seconds.
    RunFrames(55);
    EXPECT_TRUE(collider_->enabled());
    rope_->OnBecameVisible();  // back in view: the switch-off still comes
    RunFrames(10);
    EXPECT_FALSE(collider_->enabled());
    RunFrames(120);
    EXPECT_FALSE(collider_->enabled());
}

TEST_F(RopePiece, LeavingTheViewAgainRestartsTheWait) {
    rope_->OnBecameInvisible();
    RunFrames(40);
    rope_->OnBecameInvisible();
    RunFrames(40);  // 80 frames after the first leaving, 40 after the second
    EXPECT_TRUE(collider_->enabled());
    // This makes 65 frames since the second leaving, so the switch-off comes one second after the
    // latest call.
    RunFrames(25);
    EXPECT_FALSE(collider_->enabled());
}

// The pool of thrown pieces puts a piece to sleep when its level goes and hands it out again later.
TEST_F(RopePiece, TakenAgainFromThePoolItHasItsColliderBack) {
    rope_->OnBecameInvisible();
    RunFrames(65);
    ASSERT_FALSE(collider_->enabled());
    rope_->gameObject()->SetActive(false);
    // The collider has to be back as soon as the object is active, since no frame runs before the
    // check. The 65 frames after it show that waking up does not start a new wait.
    rope_->gameObject()->SetActive(true);
    EXPECT_TRUE(collider_->enabled());
    RunFrames(65);
    EXPECT_TRUE(collider_->enabled()) << "the last level's wait ended with it";
}

class Suction : public Scenery {
protected:
    SuctionParticlesController* Make(float propZ) {
        loom::GameObject* prop = scene_->CreateGameObject("SuctionProp");
        // The prop stands 6 units to the side, which must not count. In the test below it starts
        // at 21.9 ahead, although the straight distance is then about 22.7.
        prop->transform()->setPosition(Vector3(6, 0, propZ));
        auto* s = prop->AddComponent<SuctionParticlesController>();
        for (const char* name : {"Swirl", "Sparkle"}) {
            auto* ps = scene_->CreateGameObject(name, prop->transform())->AddComponent<loom::ParticleSystem>();
            ps->main.playOnAwake = false;
            // Both systems begin stopped and empty, so one found playing later was started by the
            // controller.
            ps->Stop(true, loom::ParticleSystemStopBehavior::StopEmittingAndClear);
            s->sucktionParticles.emplace_back(ps);
        }
        return s;
    }
    loom::GameObject* Character(float z) {
        loom::GameObject* c = scene_->CreateGameObject("Character");
        c->transform()->setPosition(Vector3(0, 0, z));
        PlayerController::Instance = c->AddComponent<PlayerController>();
        return c;
    }
    static bool AllPlaying(const SuctionParticlesController* s) {
        // This would also be true for an empty list, so it says something only because Make adds
        // two systems.
        return std::all_of(s->sucktionParticles.begin(), s->sucktionParticles.end(),
                           [](const auto& p) { return p->isPlaying(); });
    }
};

TEST_F(Suction, StartsOnceTheCharacterIsWithinTheDistance) {
    loom::GameObject* character = Character(0);
    auto* s = Make(22.0f);  // exactly 22 units ahead: not yet
    RunFrames(1);
    EXPECT_FALSE(s->isParticleStarted);
    RunFrames(30);
    EXPECT_FALSE(AllPlaying(s));
    character->transform()->setPosition(Vector3(0, 0, 0.1f));  // 21.9 ahead: at the next check
    // The controller does not have to react on the very next frame; its next check must fall
    // within these 13 frames, about 0.22 seconds.
    RunFrames(13);
    EXPECT_TRUE(s->isParticleStarted);
    EXPECT_TRUE(AllPlaying(s));
    character->transform()->setPosition(Vector3(0, 0, -100));  // never stopped again
    RunFrames(30);
    EXPECT_TRUE(AllPlaying(s));
}

TEST_F(Suction, FirstCheckIsOnTheFirstFrameEvenWhenAlreadyPast) {
    // The character is 30 units beyond the prop. The distance is therefore signed, as -30 is below
    // 22 while its absolute value is not.
    Character(50);
    auto* s = Make(20.0f);
    RunFrames(1);
    EXPECT_TRUE(s->isParticleStarted);
    EXPECT_TRUE(AllPlaying(s));
}

}  // namespace
}  // namespace loomline::testing
