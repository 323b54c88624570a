// The character's animation: which parameters each level event sets (and the guards before the run's
// first touch and after its end), the rim effect's frame-counted fades, the palette flash after a
// correct door, the dress materials bound from the model's third child, the hair by level and the
// shared materials left at rest on quit.
#include <memory>
#include <set>
#include <string>
#include <string_view>
#include <vector>

#include "game/common/ExtensionMethods.h"
#include "game/presentation/AnimController.h"
#include "game/presentation/CharacterAnimator.h"
#include "platform/animation/Animator.h"
#include "platform/animation/AnimatorController.h"
#include "platform/particles/ParticleSystem.h"
#include "platform/render/Material.h"
#include "platform/render/MeshRenderer.h"
#include "platform/render/Texture.h"
#include "tests/unit/player/PlayerFixture.h"
#include "tests/support/CaseNames.h"

namespace loomline::testing {
namespace {

using loom::Color;
using Kind = loom::AnimatorController::ParameterKind;

namespace CA = CharacterAnimator;
// This list both declares the triggers to the controller and is what SetTriggers reads back, so a
// trigger missing from it would not show in the comparisons.
const loom::AnimatorId kTriggers[] = {CA::StartWalk, CA::Fall,       CA::StopWalk, CA::Stumble,
                                      CA::Cheer,     CA::Disappoint, CA::Fail,     CA::FinishAnimation};

// The names of these triggers, to compare with the ones set.
std::set<std::string_view> Names(const std::vector<loom::AnimatorId>& triggers) {
    // A set makes the comparison independent of order: the table rows may list their triggers in
    // any sequence.
    std::set<std::string_view> names;
    for (loom::AnimatorId t : triggers) names.insert(t.name());
    return names;
}

// Reads "_RimMin" at LateUpdate, after the sequences that wait for seconds and before those that wait
// for the end of the frame: together with a reading after the frame it sees every step of a fade.
class RimProbe : public loom::Component {
public:
    void LateUpdate() override {
        // Readings are kept only while RimTrace is recording, so settling frames elsewhere in a
        // test do not enter the trace.
        if (material && recording) trace.push_back(material->GetFloat("_RimMin"));
    }
    const loom::Material* material = nullptr;
    bool recording = false;
    std::vector<float> trace;
};

// Adds to the player fixture a model with a dress renderer, sparkles, an animator and the
// controller under test. The materials are fixture members, so tests can read directly what the
// recolouring wrote to them.
class AnimTest : public PlayerTest {
protected:
    void SetUp() override {
        PlayerTest::SetUp();
        // The rim list is rebuilt with one entry per cloth colour because the two are matched by
        // index. Swapping red and blue makes a rim colour distinguishable from its cloth colour
        // wherever those two channels differ.
        levels->clothRimColors.clear();
        for (const loom::Color32& c : levels->clothColors)
            levels->clothRimColors.push_back({c.b, c.g, c.r, 255});  // any colour, one per cloth colour
        controller.parameters = {{std::string(CA::IsWalking.name()), Kind::Bool},
                                 {std::string(CA::HaveDress.name()), Kind::Bool}};
        for (loom::AnimatorId t : kTriggers) controller.parameters.push_back({std::string(t.name()), Kind::Trigger});
        controller.states = {{"Idle", nullptr, 1}};
        for (int i = 0; i < 8; ++i) hair.push_back(std::make_unique<loom::Texture>(2, 2));

        // The model as the template has it: after the hips and the dress quad, the dress as the third
        // child; then the sparkles.
        model = player->transform()->Find("Model")->gameObject();
        scene->BeginBatch();
        loom::GameObject* dressObject = scene->CreateGameObject("Dress", model->transform());
        gown = dressObject->AddComponent<loom::MeshRenderer>();
        // All three slots hold the same shared material, so a recolouring that wrote to the asset
        // instead of the renderer's own instances would show up in sharedDress.
        gown->sharedMaterials = {&sharedDress, &sharedDress, &sharedDress};
        sparkles = scene->CreateGameObject("Sparkles", model->transform())->AddComponent<loom::ParticleSystem>();
        // Stopped here so that a later isPlaying can only come from a recolouring.
        sparkles->Stop();
        animator = model->AddComponent<loom::Animator>();
        animator->controller = &controller;
        anim = model->AddComponent<AnimController>();
        // Slot 0 is the body and slot 4 the hair. Slots 1 to 3 stay null until the first colour
        // fills them with the dress renderer's instances, so a test must raise a colour before it
        // uses them.
        anim->characterMaterials = {&body, nullptr, nullptr, nullptr, &hairMaterial};
        anim->sparkleParticle = sparkles;
        anim->ropeMat = &rope;
        anim->particleMat = &particles;
        // The pointers go in the same order as the owning list, so an index into hair is also the
        // index the controller picks.
        for (auto& t : hair) anim->hairTextures.push_back(t.get());
        rimProbe = model->AddComponent<RimProbe>();
        rimProbe->material = &body;
        scene->EndBatch();
        // 0.75 is the resting rim value that the fades start from and return to; CountFades relies
        // on the same number.
        for (loom::Material* m : {&body, &hairMaterial, &rope, &particles, &sharedDress}) m->SetFloat("_RimMin", 0.75f);
        Frames(1);  // the first frame: the animator is found
    }

    Color Cloth(int i) const { return levels->clothColors[static_cast<std::size_t>(i)]; }
    float Rim() const { return body.GetFloat("_RimMin"); }
    // Every value "_RimMin" of the body takes from now on for the next frames, in order.
    std::vector<float> RimTrace(int frames) {
        // The reading before the first frame matters: a fade takes its first step while the event
        // is being handled, and that step would otherwise be lost from the count.
        rimProbe->trace = {Rim()};
        rimProbe->recording = true;
        for (int i = 0; i < frames; ++i) {
            Frames(1);
            rimProbe->trace.push_back(Rim());
        }
        rimProbe->recording = false;
        // Each frame gives two readings, one at LateUpdate and one after it. Equal neighbours are
        // merged, so a value that is merely held counts once and every remaining entry is a
        // change.
        std::vector<float> steps;
        for (float v : rimProbe->trace)
            if (steps.empty() || v != steps.back()) steps.push_back(v);
        return steps;
    }
    std::set<std::string_view> SetTriggers() const {
        std::set<std::string_view> set;
        for (loom::AnimatorId t : kTriggers)
            if (animator->GetTrigger(t)) set.insert(t.name());
        return set;
    }

    loom::AnimatorController controller;
    std::vector<std::unique_ptr<loom::Texture>> hair;
    loom::Material body{"Toon"}, hairMaterial{"Toon"}, rope{"Toon"}, particles{"Particle"}, sharedDress{"Toon"};
    loom::GameObject* model = nullptr;
    loom::MeshRenderer* gown = nullptr;
    loom::ParticleSystem* sparkles = nullptr;
    loom::Animator* animator = nullptr;
    AnimController* anim = nullptr;
    RimProbe* rimProbe = nullptr;
};

// ---- reactions -------------------------------------------------------------------------------------

enum class Event { Obstacle, Podium, Failed, Falling, Ground, LowerFinish, CorrectDoor, WrongDoor };
// One row of the reaction table: the state of the run before the event, the event, and what the
// animator must hold afterwards. The text in what also names the test case.
struct Reaction {
    const char* what;
    bool started, ended;      // the run's first touch happened; the level ended (completed)
    float dressAmount;
    Event event;
    bool walkingAfter;        // "IsWalking" after the event (it starts true, "StartWalk" and "Fall" set)
    std::vector<loom::AnimatorId> triggersAfter;
};

// StartWalk and Fall are set before every event, so a row that lacks one of them expects the
// handler to reset it. A fall during the run drops StartWalk, a landing drops Fall, and the lower
// finish drops both and sets StopWalk.
const Reaction kReactions[] = {
    {"an obstacle makes her stumble", true, false, 1.1f, Event::Obstacle, true, {CA::StartWalk, CA::Fall, CA::Stumble}},
    {"the podium starts the celebration", true, true, 1.1f, Event::Podium, true,
     {CA::StartWalk, CA::Fall, CA::FinishAnimation}},
    {"a failed level", true, false, 1.1f, Event::Failed, true, {CA::StartWalk, CA::Fall, CA::Fail}},
    {"a fall during the run", true, false, 1.1f, Event::Falling, false, {CA::Fall}},
    {"a fall before the first touch", false, false, 1.1f, Event::Falling, true, {CA::StartWalk, CA::Fall}},
    {"a fall after the end", true, true, 1.1f, Event::Falling, true, {CA::StartWalk, CA::Fall}},
    {"a landing during the run walks on", true, false, 1.1f, Event::Ground, true, {CA::StartWalk}},
    {"a landing before the first touch", false, false, 1.1f, Event::Ground, true, {CA::StartWalk, CA::Fall}},
    {"a landing after the end", true, true, 1.1f, Event::Ground, true, {CA::StartWalk, CA::Fall}},
    {"a lower finish step stops her, even after the end", true, true, 1.1f, Event::LowerFinish, false,
     {CA::StopWalk}},
    {"a correct door with a dress: cheer", true, false, 1.1f, Event::CorrectDoor, true, {CA::StartWalk, CA::Fall, CA::Cheer}},
    {"a wrong door with a dress: disappointment", true, false, 1.1f, Event::WrongDoor, true,
     {CA::StartWalk, CA::Fall, CA::Disappoint}},
    {"a door with no dress left: no reaction", true, false, 0.5f, Event::WrongDoor, true, {CA::StartWalk, CA::Fall}},
};

class AnimReactions : public AnimTest, public ::testing::WithParamInterface<Reaction> {};

TEST_P(AnimReactions, SetTheParameters) {
    const Reaction& c = GetParam();
    if (c.started) InputController::OnGameStarted->Raise();
    if (c.ended) hub().OnLevelCompleted.Raise();
    dress->DressAmount = c.dressAmount;
    // These three are set after the start and end events because starting the run itself sets
    // IsWalking and StartWalk. Done earlier, the starting state would differ between rows.
    animator->SetBool(CA::IsWalking, true);
    animator->SetTrigger(CA::StartWalk);
    animator->SetTrigger(CA::Fall);
    switch (c.event) {
        case Event::Obstacle: hub().OnObstacleHit.Raise(); break;
        case Event::Podium: hub().OnPlayerAtPodiumWhenLevelFinished.Raise(); break;
        case Event::Failed: hub().OnLevelFailed.Raise(); break;
        case Event::Falling: hub().OnPlayerFallingStarted.Raise(); break;
        case Event::Ground: hub().OnPlayerOnGround.Raise(); break;
        case Event::LowerFinish: hub().OnPlayerAtLowerFinish.Raise(); break;
        // Straight to the handler: the dress manager, which hears the event first, would move the amount.
        case Event::CorrectDoor: anim->OnPlayerPassedDoors(true); break;
        case Event::WrongDoor: anim->OnPlayerPassedDoors(false); break;
    }
    EXPECT_EQ(animator->GetBool(CA::IsWalking), c.walkingAfter);
    EXPECT_EQ(SetTriggers(), Names(c.triggersAfter));
    // A failed level ends the game for the controller just as a completed one does, even though
    // that row has ended as false.
    EXPECT_EQ(anim->isGameEnded, c.ended || c.event == Event::Failed);
}

INSTANTIATE_TEST_SUITE_P(Table, AnimReactions, ::testing::ValuesIn(kReactions),
                         loomline::testing::NamedBy([](const Reaction& r) { return r.what; }));

// Half a dress is the edge between two conditions: the cheer needs more than 0.5, while the
// palette flash still starts at exactly 0.5.
TEST_F(AnimTest, ADoorAtExactlyHalfADressStillFlashesAfterACorrectPass) {
    dress->DressAmount = 0.5f;
    anim->OnPlayerPassedDoors(true);
    EXPECT_TRUE(SetTriggers().empty());
    EXPECT_TRUE(anim->doorRoutine);
}

TEST_F(AnimTest, HaveDressIsSetOnlyWhenItChanges) {
    hub().OnHaveDress.Raise(true);
    EXPECT_TRUE(animator->GetBool(CA::HaveDress));
    // Clearing the parameter behind the controller's back makes a repeated write visible: if the
    // second identical event set it again, the next check would read true.
    animator->SetBool(CA::HaveDress, false);  // a stand-in for anything else touching it
    hub().OnHaveDress.Raise(true);          // the same news every frame: not set again
    EXPECT_FALSE(animator->GetBool(CA::HaveDress));
    // Going through false makes the following true a change again, so the parameter is written
    // once more.
    hub().OnHaveDress.Raise(false);
    hub().OnHaveDress.Raise(true);
    EXPECT_TRUE(animator->GetBool(CA::HaveDress));
}

TEST_F(AnimTest, ThePlayersFirstTouchStartsTheWalk) {
    Touch();
    EXPECT_TRUE(anim->isGameStarted);
    EXPECT_TRUE(animator->GetBool(CA::IsWalking));
    EXPECT_TRUE(animator->GetTrigger(CA::StartWalk));
}

TEST_F(AnimTest, DisablingRemovesEverySubscription) {
    // The model carries the controller, so deactivating it disables the controller too. The events
    // raised next would otherwise leave marks in isGameStarted, isGameEnded and rimRoutine.
    model->SetActive(false);
    InputController::OnGameStarted->Raise();
    hub().OnObstacleHit.Raise();
    hub().OnLevelFailed.Raise();
    hub().OnBallOfRopeCollected.Raise(Cloth(2));
    EXPECT_FALSE(anim->isGameStarted);
    EXPECT_FALSE(anim->isGameEnded);
    EXPECT_FALSE(anim->rimRoutine);
}

// ---- recolouring -----------------------------------------------------------------------------------

struct Fades {
    int closing = 0, opening = 0;
};
// Walks the trace in three passes: strictly falling values from rest, then values at or below
// zero, then strictly rising ones. For 0.45, 0.15, 0, 0.3, 0.6, 0.75 it gives 3 closing and 3
// opening steps.
Fades CountFades(const std::vector<float>& trace) {
    Fades f;
    std::size_t i = 0;
    // The first value must already be below rest. A trace that begins with 0.75 ends the first
    // pass at once and counts no closing steps.
    float last = 0.75f;
    for (; i < trace.size() && trace[i] < last; ++i, ++f.closing) last = trace[i];
    for (; i < trace.size() && trace[i] <= 0; ++i) {}
    for (last = 0; i < trace.size() && trace[i] > last; ++i, ++f.opening) last = trace[i];
    return f;
}

TEST_F(AnimTest, YarnRimFadesTakeEightFramesEachWayAndRestAtThreeQuarters) {
    hub().OnBallOfRopeCollected.Raise(Cloth(2));
    // Eight changes each way need about sixteen frames, so thirty leave room for the fade to
    // finish and for the last value to be the resting one.
    const std::vector<float> trace = RimTrace(30);
    const Fades f = CountFades(trace);
    EXPECT_EQ(f.closing, 8);
    EXPECT_EQ(f.opening, 8);
    EXPECT_FLOAT_EQ(trace.back(), 0.75f);
    EXPECT_FLOAT_EQ(rope.GetFloat("_RimMin"), 0.75f);
    EXPECT_FLOAT_EQ(particles.GetFloat("_RimMin"), 0.75f);
}

TEST_F(AnimTest, DoorRimFadesTakeThreeFramesEachWay) {
    levels->clothColors.resize(1);  // only the colour the flash returns to: one effect, step 0.3
    levels->colorIndexes = {0};
    hub().OnBallOfRopeCollected.Raise(Cloth(0));
    // The yarn's own fade has to finish first, or its steps would be counted together with the
    // door's.
    Seconds(1);
    anim->OnPlayerPassedDoors(true);
    // With a step of 0.3 the rim goes from 0.75 to 0.45, to 0.15 and then to the bottom, which
    // makes three closing steps.
    const Fades f = CountFades(RimTrace(20));
    EXPECT_EQ(f.closing, 3);
    EXPECT_EQ(f.opening, 3);
}

TEST_F(AnimTest, TheFirstColourBindsTheDressMaterialsFromTheThirdChildLaterOnesReuseThem) {
    hub().OnBallOfRopeCollected.Raise(Cloth(2));
    const std::vector<loom::Material*>& instances = gown->materials();
    ASSERT_EQ(instances.size(), 3u);
    // The controller's slots are shifted by one against the renderer's, since slot 0 is the body:
    // instance 0 is slot 1, and instance 2 is slot 3.
    for (std::size_t i = 0; i < 3; ++i) EXPECT_EQ(anim->characterMaterials[i + 1], instances[i]);
    EXPECT_EQ(instances[0]->color(), Cloth(2));  // at once, before the rim has closed
    // The middle material gets the cloth colour at half saturation; the other two take it
    // unchanged.
    EXPECT_EQ(instances[1]->color(), ExtensionMethods::ChangeSaturationToHalf(Cloth(2)));
    Seconds(1);
    hub().OnBallOfRopeCollected.Raise(Cloth(5));
    Seconds(1);
    // The slot still holds the instance bound by the first colour, so the second one recoloured it
    // in place.
    EXPECT_EQ(anim->characterMaterials[1], instances[0]);
    EXPECT_EQ(instances[0]->color(), Cloth(5));
    EXPECT_EQ(instances[2]->color(), Cloth(5));
    EXPECT_EQ(instances[1]->color(), ExtensionMethods::ChangeSaturationToHalf(Cloth(5)));
    // The rim colour comes from the same index as the cloth colour. The highlight takes it as it
    // is, the shadow at brightness 0.6 and the rim at saturation 0.25.
    const Color rimColor = levels->clothRimColors[5];
    EXPECT_EQ(instances[0]->GetColor("_HColor"), rimColor);
    EXPECT_EQ(instances[0]->GetColor("_SColor"), ExtensionMethods::ChangeBrightnessTo(rimColor, 0.6f));
    EXPECT_EQ(instances[0]->GetColor("_RimColor"), ExtensionMethods::ChangeSaturationTo(rimColor, 0.25f));
    EXPECT_EQ(rope.color(), Cloth(5));
    EXPECT_EQ(particles.GetColor("_TintColor"), Cloth(5));
    EXPECT_EQ(sharedDress.color(), Color());  // the shared asset is left alone
}

TEST_F(AnimTest, AColourOutsideThePaletteChangesNothing) {
    hub().OnBallOfRopeCollected.Raise(Cloth(2));
    Seconds(1);
    // This colour matches no palette entry, so there is no index to take a rim colour from. The
    // dress keeps the previous colour and the rim is at rest.
    hub().OnBallOfRopeCollected.Raise({0.123f, 0.5f, 0.5f, 1});
    Seconds(1);
    EXPECT_EQ(anim->characterMaterials[1]->color(), Cloth(2));
    EXPECT_FLOAT_EQ(Rim(), 0.75f);
}

TEST_F(AnimTest, SparklesPlayWithEveryRecolouring) {
    hub().OnBallOfRopeCollected.Raise(Cloth(2));
    EXPECT_TRUE(sparkles->isPlaying());
}

// A palette of four, the dress in one of them: the flash shows the other three, a quarter of a second
// apart, in the palette order, then returns.
TEST_F(AnimTest, PaletteFlashShowsTheOtherThreeColoursAQuarterSecondApart) {
    levels->clothColors.resize(4);
    // Both lists are cut to the same length because they are read by the same index.
    levels->clothRimColors.resize(4);
    levels->colorIndexes = {0, 1, 2, 3};
    hub().OnBallOfRopeCollected.Raise(Cloth(1));
    Seconds(1);
    anim->OnPlayerPassedDoors(true);
    std::vector<Color> shown;
    std::vector<float> at;
    const float start = loom::Time::time();
    // Ninety frames are 1.5 seconds, twice the 0.75 that three colours of a quarter second each
    // need before the dress returns to its own.
    for (int i = 0; i < 90; ++i) {
        Frames(1);
        const Color c = anim->characterMaterials[1]->color();
        // Until something has been recorded, a change is measured against the dress's own colour,
        // afterwards against the last one recorded. That way the return to Cloth(1) is kept as the
        // fourth entry.
        if (shown.empty() ? c != Cloth(1) : c != shown.back()) {
            shown.push_back(c);
            at.push_back(loom::Time::time() - start);
        }
    }
    ASSERT_EQ(shown.size(), 4u);
    EXPECT_EQ(shown[0], Cloth(0));
    EXPECT_EQ(shown[1], Cloth(2));
    EXPECT_EQ(shown[2], Cloth(3));
    EXPECT_EQ(shown[3], Cloth(1));
    // A wait can end only on a frame, so the gap may miss 0.25 slightly; the tolerance is one and
    // a half frames.
    for (std::size_t i = 1; i < at.size(); ++i) EXPECT_NEAR(at[i] - at[i - 1], 0.25f, 1.5f / 60) << i;
}

TEST_F(AnimTest, AYarnBallStopsTheFlashAndTakesItsColour) {
    levels->colorIndexes = {0, 1, 2, 3, 4, 5, 6, 7};
    hub().OnBallOfRopeCollected.Raise(Cloth(1));
    Seconds(1);
    anim->OnPlayerPassedDoors(true);
    // Seven other colours at a quarter second each take 1.75 seconds, so after 0.3 the flash is
    // still under way when the yarn arrives.
    Seconds(0.3);
    hub().OnBallOfRopeCollected.Raise(Cloth(6));
    // Long enough for the rest of the flash to have run out, so one that had not been stopped
    // would have put Cloth(1) back by now.
    Seconds(2);
    EXPECT_EQ(anim->characterMaterials[1]->color(), Cloth(6));
}

// ---- hair and quitting -----------------------------------------------------------------------------

struct HairCase {
    int level;
    int index;
};

class HairByLevel : public AnimTest, public ::testing::WithParamInterface<HairCase> {};

TEST_P(HairByLevel, PicksTheTexture) {
    // The level number is set before the event because the texture is chosen while the event is
    // handled.
    levels->datas->nLevelNumber = GetParam().level;
    hub().OnLevelSpawned.Raise();
    EXPECT_EQ(hairMaterial.mainTexture(), hair[static_cast<std::size_t>(GetParam().index)].get());
}

// With eight textures each one serves two levels, by (level - 1) / 2 in whole numbers: level 3
// gives 1, while 13 and 14 both give 6.
INSTANTIATE_TEST_SUITE_P(Table, HairByLevel,
                         ::testing::Values(HairCase{1, 0}, HairCase{2, 0}, HairCase{3, 1}, HairCase{13, 6},
                                           HairCase{14, 6}),
                         loomline::testing::NamedBy([](const HairCase& c) { return "level_" + std::to_string(c.level); }));

TEST(HairIndex, FromLevelFifteenOnIsADrawFromEveryTexture) {
    std::set<int> seen;
    for (int seed = 0; seed < 200; ++seed) {
        loom::Random::InitState(seed);
        const int expected = loom::Random::Range(0, 8);
        // The first draw moved the generator on, so the seed is set again. Equal results then show
        // that the index is exactly one draw from 0 to 7.
        loom::Random::InitState(seed);
        const int index = AnimController::HairIndexFor(15, 8);
        EXPECT_EQ(index, expected);
        seen.insert(index);
    }
    EXPECT_EQ(seen.size(), 8u);
    EXPECT_EQ(AnimController::HairIndexFor(0, 8), 0);   // read as the first level
    // Level 14 would give index 6, which three textures cannot serve, so it is held at 2.
    EXPECT_EQ(AnimController::HairIndexFor(14, 3), 2);  // too few textures: the last one
    EXPECT_EQ(AnimController::HairIndexFor(5, 0), -1);  // none: the hair is left as it is
}

TEST_F(AnimTest, QuittingLeavesTheSharedMaterialsAtRest) {
    // The colour also fills slots 1 to 3, which the loop at the end dereferences.
    hub().OnBallOfRopeCollected.Raise(Cloth(2));  // the rim is closing when the game quits
    Frames(2);
    anim->OnApplicationQuit();
    EXPECT_FLOAT_EQ(body.GetFloat("_RimMin"), 0.75f);
    // The hair rests at 0.5, unlike the body. SetUp gave it 0.75, so this value was written on
    // quitting.
    EXPECT_FLOAT_EQ(hairMaterial.GetFloat("_RimMin"), 0.5f);
    for (loom::Material* m : anim->characterMaterials) EXPECT_FLOAT_EQ(m->GetFloat("_RimMax"), 1.0f);
}

}  // namespace
}  // namespace loomline::testing
