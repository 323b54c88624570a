// Colour doors: the set-up draws the correct side and paints both sides, the pass is judged at the
// divide, each gate judges once, and the effects (scissors, skewers, signs) play.
#include "game/common/ExtensionMethods.h"
#include "game/dress/DoorsController.h"
#include "platform/particles/ParticleSystem.h"
#include "tests/unit/player/PlayerFixture.h"
#include "tests/support/CaseNames.h"

namespace loomline::testing {
namespace {

using loom::Vector3;

// Builds one gate of two doors on the player fixture, runs its set-up and pushes the character
// through it to check paint, judgement and effects. SetUp leaves the gate wired but undrawn; a
// test then either fixes the draw through SetUpWithSeed or raises the level-spawned event on the
// hub, and SetDoors or that event must come before PassAt. PassAt calls the trigger handler
// directly, so no physics step is involved. Results are read from the renderers' property blocks,
// the probe's trace, the log and the haptics record, while Seconds moves time on for the timed
// effects.
class DoorsTest : public PlayerTest {
protected:
    void SetUp() override {
        PlayerTest::SetUp();
        scissors = templates->CreateGameObject("Scissors");
        skewers = templates->CreateGameObject("Skewers");
        // The batch holds back the lifecycle until EndBatch, so the gate wakes with its renderers,
        // glows, signs and templates already assigned.
        scene->BeginBatch();
        gateObject = scene->CreateGameObject("Gate", levels->trLevelEnvironmentHolder.get());
        gateObject->transform()->setPosition({0, 0, 10});
        gate = gateObject->AddComponent<DoorsController>();
        gateObject->AddComponent<loom::BoxCollider>()->isTrigger = true;
        // Side 0 is the left door and side 1 the right; the two ternaries below file the parts
        // accordingly.
        for (int side = 0; side < 2; ++side) {
            loom::GameObject* door = scene->CreateGameObject(side ? "Right" : "Left", gateObject->transform());
            auto* r = door->AddComponent<loom::MeshRenderer>();
            (side ? gate->rightDoorRenderers : gate->leftDoorRenderers).push_back(r);
            loom::GameObject* glow = scene->CreateGameObject("Glow", door->transform());
            (side ? gate->RightGlowPS : gate->leftGlowPS) = glow->AddComponent<loom::ParticleSystem>();
            // The order matters: Good becomes child 0 and Bad child 1, the indices GlowShows is
            // asked about. Both start inactive, so a glow that shows was switched on by the
            // set-up.
            for (const char* child : {"Good", "Bad"}) scene->CreateGameObject(child, glow->transform())->SetActive(false);
        }
        gate->correctDoorObject = scene->CreateGameObject("CorrectSign", gateObject->transform())->transform();
        gate->wrongDoorObject = scene->CreateGameObject("WrongSign", gateObject->transform())->transform();
        // Both signs start at x = 0, so a later x of 2.7 or -2.7 must come from SetDoors, while y
        // = 3 and z = 0.5 show that the other axes are kept.
        gate->correctDoorObject->setLocalPosition({0, 3, 0.5f});
        gate->wrongDoorObject->setLocalPosition({0, 3, 0.5f});
        gate->scissorEffectTemplate = scissors;
        gate->skewerEffectTemplate = skewers;
        scene->EndBatch();
    }
    // The set-up as the level-spawned event runs it, with the draw decided by `seed`.
    bool SetUpWithSeed(int seed) {
        // The first draw is taken to learn the outcome, then the same seed is set again so that
        // SetDoors starts from the same state and gets the same value. Without the second
        // InitState it would use the next value in the sequence.
        loom::Random::InitState(seed);
        const bool leftCorrect = loom::Random::value() > 0.5f;
        loom::Random::InitState(seed);
        gate->SetDoors();
        return leftCorrect;
    }
    // Tries seeds from 1 upwards until the first draw falls on the wanted side of 0.5. The
    // comparison has to match the one in SetUpWithSeed, and the generator is left advanced, which
    // does no harm there because it seeds again.
    int SeedFor(bool leftCorrect) {
        for (int seed = 1;; ++seed) {
            loom::Random::InitState(seed);
            if ((loom::Random::value() > 0.5f) == leftCorrect) return seed;
        }
    }
    // Puts the player at the gate's own z of 10, so x alone decides the side, and hands the gate
    // the collider of the contact object as the physics callback would.
    void PassAt(float x) {
        player->transform()->setPosition({x, 0, 10});
        gate->OnTriggerEnter(contact->GetComponent<loom::Collider>());
    }
    // Reads the renderer's property block, not its material, because the doors are coloured per
    // renderer.
    loom::Color BlockColour(loom::Renderer* r, const char* name) {
        loom::MaterialPropertyBlock b;
        r->GetPropertyBlock(b);
        return b.GetColor(name);
    }
    bool GlowShows(loom::ParticleSystem* glow, int child) {
        return glow->transform()->GetChild(child)->gameObject()->activeSelf();
    }

    loom::GameObject* scissors = nullptr;
    loom::GameObject* skewers = nullptr;
    loom::GameObject* gateObject = nullptr;
    DoorsController* gate = nullptr;
};

TEST_F(DoorsTest, LeftCorrectPaintsBothSidesByTheFourColourRuleAndPlacesTheSigns) {
    SetUpWithSeed(SeedFor(true));
    ASSERT_TRUE(gate->isLeftDoorCorrect);
    const loom::Color good = levels->correctDoorColor, bad = levels->wrongDoorColor;
    loom::Renderer* left = gate->leftDoorRenderers[0].get();
    loom::Renderer* right = gate->rightDoorRenderers[0].get();
    EXPECT_EQ(BlockColour(left, "_Color"), good);
    EXPECT_EQ(BlockColour(left, "_HColor"), good);
    // The shade is the door colour with its brightness changed to 0.6, and the rim the same colour
    // with its saturation changed to 0.25; the expected values go through the same helpers, so
    // this checks the inputs, not the colour maths.
    EXPECT_EQ(BlockColour(left, "_SColor"), ExtensionMethods::ChangeBrightnessTo(good, 0.6f));
    EXPECT_EQ(BlockColour(left, "_RimColor"), ExtensionMethods::ChangeSaturationTo(good, 0.25f));
    EXPECT_EQ(BlockColour(right, "_Color"), bad);
    EXPECT_EQ(BlockColour(right, "_SColor"), ExtensionMethods::ChangeBrightnessTo(bad, 0.6f));
    EXPECT_EQ(gate->leftGlowPS->main.startColor, good);
    EXPECT_EQ(gate->RightGlowPS->main.startColor, bad);
    EXPECT_TRUE(GlowShows(gate->leftGlowPS.get(), 0));
    EXPECT_FALSE(GlowShows(gate->leftGlowPS.get(), 1));
    EXPECT_TRUE(GlowShows(gate->RightGlowPS.get(), 1));
    EXPECT_FALSE(GlowShows(gate->RightGlowPS.get(), 0));
    // The correct sign moves to the correct door's side: -2.7 is left and 2.7 right.
    EXPECT_EQ(gate->correctDoorObject->localPosition(), Vector3(-2.7f, 3, 0.5f));
    EXPECT_EQ(gate->wrongDoorObject->localPosition(), Vector3(2.7f, 3, 0.5f));
}

TEST_F(DoorsTest, RightCorrectMirrorsTheSignsAndGlows) {
    SetUpWithSeed(SeedFor(false));
    EXPECT_FALSE(gate->isLeftDoorCorrect);
    EXPECT_EQ(BlockColour(gate->rightDoorRenderers[0].get(), "_Color"), levels->correctDoorColor);
    EXPECT_EQ(gate->correctDoorObject->localPosition().x, 2.7f);
    EXPECT_EQ(gate->wrongDoorObject->localPosition().x, -2.7f);
    EXPECT_TRUE(GlowShows(gate->RightGlowPS.get(), 0));
    EXPECT_TRUE(GlowShows(gate->leftGlowPS.get(), 1));
}

TEST_F(DoorsTest, TheLevelSpawnedEventSetsTheGateUpWithItsEffectsHiddenInTheDestructibles) {
    hub().LevelSpawned();
    // Four scissors and one skewer pack are made in advance, which gives the five children counted
    // in the destructibles holder below.
    ASSERT_EQ(gate->scissorsObjList.size(), 4u);
    for (const auto& s : gate->scissorsObjList) {
        EXPECT_FALSE(s->activeSelf());
        EXPECT_EQ(s->transform()->parent(), levels->trLevelDestructiblesHolder.get());
    }
    ASSERT_TRUE(gate->skewersObj);
    EXPECT_FALSE(gate->skewersObj->activeSelf());
    EXPECT_EQ(levels->trLevelDestructiblesHolder->childCount(), 5);
}

// One pass through a gate: which door is right, whether a divide object is supplied, where the
// player crosses, and the expected verdict.
struct SideCase {
    bool leftCorrect;
    bool withMid;
    float x;
    bool correct;
};

class DoorSides : public DoorsTest, public ::testing::WithParamInterface<SideCase> {};

// Without a mid transform the divide lies at x = 0, the gate's own x; with one it lies at 1.5. So
// with left correct and a mid, x = 1.0 passes although it is right of the gate's centre, while x =
// 1.5 is wrong whichever door is correct.
TEST_P(DoorSides, JudgedByTheSideOfTheDivideAndTheDivideItselfIsWrong) {
    const SideCase c = GetParam();
    if (c.withMid) {
        loom::GameObject* mid = scene->CreateGameObject("Mid", gateObject->transform());
        mid->transform()->setPosition({1.5f, 0, 10});
        gate->midTransform = mid->transform();
    }
    SetUpWithSeed(SeedFor(c.leftCorrect));
    PassAt(c.x);
    // Just the first entry is compared, since a correct pass may be followed by a skewer entry.
    EXPECT_EQ(probe->trace.front(), fmt::format("Doors({})", c.correct));
}

INSTANTIATE_TEST_SUITE_P(Divide, DoorSides,
                         ::testing::Values(SideCase{true, false, -0.1f, true}, SideCase{true, false, 0.0f, false},
                                           SideCase{true, false, 0.1f, false}, SideCase{false, false, 0.0f, false},
                                           SideCase{false, false, 0.1f, true}, SideCase{false, false, -3.0f, false},
                                           SideCase{true, true, 1.0f, true}, SideCase{true, true, 1.5f, false},
                                           SideCase{false, true, 1.5f, false}, SideCase{false, true, 2.0f, true}),
                         loomline::testing::NamedBy([](const SideCase& c) {
                             return std::string(c.leftCorrect ? "left" : "right") + "_correct" + (c.withMid ? "_with_mid" : "") +
                                    "_at_x_" + loomline::testing::CaseNumber(c.x);
                         }));

TEST_F(DoorsTest, ACorrectPassAnnouncesTheDoorThenTheSkewerPackOnce) {
    SetUpWithSeed(SeedFor(true));
    // The pack is supplied by hand because this test calls the set-up directly and does not raise
    // the level-spawned event.
    gate->skewersObj = scene->Instantiate(*skewers, levels->trLevelDestructiblesHolder.get());
    PassAt(-2);
    // The second pass must add nothing: the trace keeps exactly two entries, door before skewer,
    // and the haptic count stays at one.
    PassAt(-2);
    EXPECT_EQ(probe->trace, (std::vector<std::string>{"Doors(true)", "Skewer Skewers"}));
    EXPECT_EQ(haptics.CountPresets(loom::HapticPreset::MediumImpact), 1u);
    EXPECT_NE(loom::Log::Find("CorrectDoor"), std::string::npos);
    EXPECT_TRUE(dress->doorRoutine);  // the dress fills
}

TEST_F(DoorsTest, AWrongPassSendsFourScissorsOntoTheCharacterForASecond) {
    hub().LevelSpawned();
    const bool leftCorrect = gate->isLeftDoorCorrect;
    // The draw is not seeded here, so the test asks the gate which side is correct and crosses on
    // the other one.
    PassAt(leftCorrect ? 2.0f : -2.0f);
    EXPECT_EQ(probe->Count("Doors(false)"), 1);
    EXPECT_NE(loom::Log::Find("Wrong Door"), std::string::npos);
    for (const auto& s : gate->scissorsObjList) {
        EXPECT_TRUE(s->activeSelf());
        EXPECT_EQ(s->transform()->parent(), contact->transform());
        const Vector3 p = s->transform()->localPosition();
        // The scissors are scattered, so a box around the character is checked instead of exact
        // points: half a unit sideways, 1.9 to 2.1 up and 0.4 in depth.
        EXPECT_TRUE(p.x >= -0.5f && p.x <= 0.5f && p.y >= 1.9f && p.y <= 2.1f && p.z >= -0.4f && p.z <= 0.4f);
    }
    // The two checks sit at 0.95 and 1.05 seconds, close on either side of the one-second life.
    Seconds(0.95);
    EXPECT_TRUE(gate->scissorsObjList[0]->activeSelf());
    Seconds(0.1);
    for (const auto& s : gate->scissorsObjList) EXPECT_FALSE(s->activeSelf());
}

// The next level is built while the last one stands until the end of the frame: where a gate of one
// meets the other's character, nothing is judged.
class LeavingWithTheLastLevel : public DoorsTest, public ::testing::WithParamInterface<bool> {};

TEST_P(LeavingWithTheLastLevel, AGateOrACharacterBeingClearedJudgesNothing) {
    const bool gateLeaves = GetParam();
    SetUpWithSeed(SeedFor(true));
    // Destroy takes effect at the end of the frame, and no frame runs before PassAt, so both
    // objects still exist and the gate can be read afterwards. The gate has to notice the pending
    // removal itself.
    loom::Destroy(gateLeaves ? gateObject : player->gameObject());
    PassAt(-2);
    EXPECT_FALSE(gate->isTriggered);
    EXPECT_EQ(probe->Count("Doors(true)"), 0);
    EXPECT_EQ(loom::Log::Find("CorrectDoor"), std::string::npos);
}

INSTANTIATE_TEST_SUITE_P(Leaving, LeavingWithTheLastLevel, ::testing::Bool(),
                         [](const ::testing::TestParamInfo<bool>& i) { return i.param ? "the_gate" : "the_character"; });

// With the right door correct, x = -1 is a wrong pass, and both signs animate all the same.
TEST_F(DoorsTest, BothSignsSwellThenShrinkAwayOnEveryPass) {
    SetUpWithSeed(SeedFor(false));
    // The signs start at different scales, 2 and 1, so the peaks of 2.4 and 1.2 show that the
    // swell is a factor of 1.2 on the starting scale and not a fixed size.
    gate->correctDoorObject->setLocalScale({2, 2, 2});
    PassAt(-1);
    Seconds(0.2);
    EXPECT_NEAR(gate->correctDoorObject->localScale().x, 2.4f, 1e-4f);
    EXPECT_NEAR(gate->wrongDoorObject->localScale().y, 1.2f, 1e-4f);
    // The ease is cubic: half the time gives 0.5 cubed, or 0.125, so the scale should be about 2.4
    // x 0.875 = 2.1.
    Seconds(0.4);  // half-way through the shrink, eased in: 1/8 of the way gone
    EXPECT_NEAR(gate->correctDoorObject->localScale().x, 2.4f * (1 - 0.125f), 0.05f);
    Seconds(0.45);
    EXPECT_EQ(gate->correctDoorObject->localScale(), Vector3::zero());
    EXPECT_EQ(gate->wrongDoorObject->localScale(), Vector3::zero());
}

}  // namespace
}  // namespace loomline::testing
