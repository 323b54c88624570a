// The character's contacts: what each tag does, the obstacle cooldown, the pieces thrown off the dress,
// fall zones against ground, and the finish with its walk to the podium.
#include "game/level/FinishStairsController.h"
#include "tests/unit/player/PlayerFixture.h"
#include "tests/support/CaseNames.h"

namespace loomline::testing {
namespace {

using loom::Vector3;

// Adds the contact helpers to PlayerTest. Enter and Exit hand a collider straight to the
// character, so a test picks the exact moment of a contact without waiting for physics. The
// outcome is then read from the probe's trace, the recorded haptics, the children of the platform
// holder and the character's own fields.
class ContactsTest : public PlayerTest {
protected:
    void Enter(loom::Collider* c) { player->OnChildTriggerEntered(c); }
    void Exit(loom::Collider* c) { player->OnChildTriggerExitted(c); }
    std::size_t Presets(loom::HapticPreset p) const { return haptics.CountPresets(p); }
    loom::GameObject* LastPiece() const {
        // Pieces are added to the platform holder behind the character, so the newest one is the
        // last child. With no piece thrown this would return the character itself, so check
        // pieces() first.
        loom::Transform* holder = levels->trLevelPlatformHolder.get();
        return holder->GetChild(holder->childCount() - 1)->gameObject();
    }
    FinishStairsController* Step(int multiplier, bool isPlatform, float top) {
        // `top` is the height of the upper face. The box is 1 high, so its centre lies half a unit
        // lower: a top of 1.25 puts the centre at 0.75.
        loom::BoxCollider* box = Prop("Step", PlayerController::finishName, {0, top - 0.5f, 0}, {4, 1, 4});
        auto* step = box->gameObject()->AddComponent<FinishStairsController>();
        step->multiplier = multiplier;
        step->isPlatform = isPlatform;
        return step;
    }
};

TEST_F(ContactsTest, ContactsOutsideARunDoNothingButFallZoneExitsAreStillRecorded) {
    loom::BoxCollider* fall = Prop("Gap", PlayerController::platformFallTagName, {0, 0, 5}, {14, 3, 1});
    loom::BoxCollider* yarn = Prop("Yarn", PlayerController::ropeCollectibleName, {0, 0.75f, 3}, {1, 1, 1});
    yarn->gameObject()->AddComponent<loom::MeshRenderer>();
    Enter(fall);
    EXPECT_TRUE(player->playerInFallTrigger);
    // From here on the run is not playing. The single "Falling" in the trace below comes from the
    // zone entered before the pause.
    motor->PauseGame();
    Enter(yarn);
    Enter(Prop("Wall", PlayerController::obstacleName, {0, 0, 2}, {1, 1, 1}));
    EXPECT_EQ(probe->trace, std::vector<std::string>{"Falling"});
    EXPECT_EQ(pieces(), 0);
    // The exit must be recorded even while paused; otherwise the character would still count as
    // inside the zone after leaving it.
    Exit(fall);
    EXPECT_FALSE(player->playerInFallTrigger);
}

TEST_F(ContactsTest, TwoObstaclesWithinTheCooldownMakeOneHitOnePulseOnePiece) {
    // The cooldown only counts down after a press, so without this touch the second half of the
    // test would never see it end.
    Touch();
    loom::BoxCollider* a = Prop("A", PlayerController::obstacleName, {1, 0.5f, 2}, {1, 1, 1});
    loom::BoxCollider* b = Prop("B", PlayerController::obstacleName, {-1, 0.5f, 2}, {1, 1, 1});
    Enter(a);
    // Eighteen frames are still within the cooldown, so B is refused. After another eighteen the
    // character can be hit again.
    Seconds(0.3);
    Enter(b);
    EXPECT_EQ(probe->Count("Obstacle"), 1);
    EXPECT_EQ(Presets(loom::HapticPreset::MediumImpact), 1u);
    EXPECT_EQ(pieces(), 1);
    // The countdown runs once a press has enabled it, and re-arms the frame after it reaches zero.
    Seconds(0.3);
    EXPECT_TRUE(player->canHitObstacle);
    // The same obstacle that was refused before now counts: a contact during the cooldown leaves
    // no mark on the obstacle.
    Enter(b);
    EXPECT_EQ(probe->Count("Obstacle"), 2);
}

TEST_F(ContactsTest, TheCooldownWaitsForTheFirstPress) {
    loom::BoxCollider* a = Prop("A", PlayerController::obstacleName, {0, 0.5f, 2}, {1, 1, 1});
    Enter(a);
    // Two seconds are far more than the 0.6 that suffice after the touch below, so it is the
    // missing press that holds the countdown back.
    Seconds(2.0);
    EXPECT_FALSE(player->canHitObstacle);
    Touch();
    Seconds(0.6);
    EXPECT_TRUE(player->canHitObstacle);
}

struct PieceCase {
    float dressAmount;
    bool cloth;
};

class PieceChoice : public ContactsTest, public ::testing::WithParamInterface<PieceCase> {};

TEST_P(PieceChoice, ClothAboveHalfADressYarnAtOrBelow) {
    dress->DressAmount = GetParam().dressAmount;
    dress->isGameEnded = true;  // the amount stays as set
    // The box spans x 1.5 to 2.5, y 0 to 1 and z 2.5 to 3.5. Its point nearest the character is
    // therefore (1.5, 0, 2.5), the position expected for the cloth.
    Enter(Prop("Wall", PlayerController::obstacleName, {2, 0.5f, 3}, {1, 1, 1}));
    ASSERT_EQ(pieces(), 1);
    loom::GameObject* piece = LastPiece();
    // Only the yarn template carries a Rope, so its absence marks a cloth piece.
    EXPECT_EQ(piece->GetComponentInChildren<loom::Rope>() == nullptr, GetParam().cloth);
    if (GetParam().cloth) {
        // Thrown from the obstacle's point nearest the character; its floor goes to height 0.
        EXPECT_EQ(piece->transform()->position(), Vector3(1.5f, 0, 2.5f));
        // Child 1 is the template's floor, which is built at height 3, so a height of 0 shows that
        // it was moved. The index depends on the order in which BuildPieceTemplates creates the
        // children.
        EXPECT_FLOAT_EQ(piece->transform()->GetChild(1)->position().y, 0.0f);
        EXPECT_EQ(piece->GetComponentInChildren<loom::ClothPlaneCollider>()->center, Vector3(1.5f, 0, 2.5f));
        const loom::Vector3 s = piece->transform()->localScale();
        EXPECT_EQ(s.x, 1.5f);
        // The length along z varies from piece to piece, so only its range is checked, while the
        // width is fixed at 1.5.
        EXPECT_GE(s.z, 1.5f);
        EXPECT_LE(s.z, 4.1f);
    } else {
        EXPECT_NE(loom::Log::Find("onchild RANDOM"), std::string::npos);
        EXPECT_EQ(piece->transform()->position().x, 1.5f);
        // Yarn takes x from the obstacle but its height from the dress quad, unlike cloth, which
        // starts at the contact point's own height.
        EXPECT_EQ(piece->transform()->position().y, dress->quadTransform->position().y);
    }
}

// 0.5 and 0.50001 sit on either side of the limit: exactly half a dress still throws yarn, and
// anything above it throws cloth.
INSTANTIATE_TEST_SUITE_P(DressAmounts, PieceChoice,
                         ::testing::Values(PieceCase{0.5f, false}, PieceCase{0.50001f, true}, PieceCase{0.3f, false},
                                           PieceCase{1.4f, true}),
                         loomline::testing::NamedBy([](const PieceCase& c) { return "dress_" + loomline::testing::CaseNumber(c.dressAmount); }));

TEST_F(ContactsTest, ClothPiecesTakeTheYarnColour) {
    const loom::Color yarn{0.1f, 0.6f, 0.3f, 1};
    // The colour reaches the character through the hub's event, so no yarn prop is needed here.
    hub().BallOfRopeCollected(yarn);
    player->CreateClothPiece({0, 1, 0}, true);
    for (loom::Renderer* r : LastPiece()->GetComponentsInChildren<loom::Renderer>()) {
        loom::MaterialPropertyBlock block;
        r->GetPropertyBlock(block);
        EXPECT_EQ(block.GetColor("_Color"), yarn);
    }
}

TEST_F(ContactsTest, YarnAndDiamondsCountOnceAndGoAway) {
    loom::BoxCollider* yarn = Prop("Yarn", PlayerController::ropeCollectibleName, {0, 0.75f, 3}, {1, 1, 1});
    loom::MaterialPropertyBlock block;
    block.SetColor("_Color", {1, 0, 0.5f, 1});
    // The colour is set on the renderer's property block, and the collected colour is expected to
    // be exactly this one.
    yarn->gameObject()->AddComponent<loom::MeshRenderer>()->SetPropertyBlock(block);
    loom::BoxCollider* gem = Prop("Gem", PlayerController::diamondName, {0, 0.75f, 4}, {1, 1, 1});
    Enter(yarn);
    Enter(gem);
    EXPECT_EQ(probe->Count(fmt::format("Yarn {}", loom::Color(1, 0, 0.5f, 1))), 1);
    EXPECT_EQ(player->currentColor, loom::Color(1, 0, 0.5f, 1));
    EXPECT_EQ(probe->trace.back(), "Diamonds(1)");
    EXPECT_EQ(Presets(loom::HapticPreset::LightImpact), 2u);
    // Destroyed objects stay in the scene until the end of the frame, so a frame has to pass
    // before Find can miss them.
    Frames(1);
    EXPECT_EQ(scene->Find("Yarn"), nullptr);
    EXPECT_EQ(scene->Find("Gem"), nullptr);
}

TEST_F(ContactsTest, GroundInsideAFallZoneDoesNotLandTheSameGroundTwiceNeither) {
    loom::BoxCollider* fall = Prop("Gap", PlayerController::platformFallTagName, {0, 0, 5}, {14, 3, 1});
    loom::BoxCollider* low = Prop("Low", PlayerController::onGroundTagName, {0, -2.5f, 8}, {12, 1, 10}, false);
    Enter(fall);
    EXPECT_TRUE(player->isPlayerFalling);
    Enter(low);
    EXPECT_TRUE(player->isPlayerFalling);
    Exit(fall);
    // The same ground lands the character now, so the contact refused inside the zone was not
    // remembered as the last landing.
    Enter(low);
    EXPECT_FALSE(player->isPlayerFalling);
    // The box is centred at -2.5 and is 1 high, which puts its top at -2.0.
    EXPECT_FLOAT_EQ(position().y, -2.0f);  // put on the top of the ground's box
    EXPECT_EQ(player->lastGroundObj.get(), low->gameObject());
    player->FallPlayer();
    Enter(low);  // the ground it last landed on
    EXPECT_TRUE(player->isPlayerFalling);
    EXPECT_EQ(probe->Count("Ground"), 1);
}

TEST_F(ContactsTest, FailZoneFailsOnceAndNotAfterCompletion) {
    loom::BoxCollider* fail = Prop("Pit", PlayerController::failName, {0, -5, 0}, {10, 1, 10});
    // Completes the level through the hub without a finish step, so the pit is then entered in a
    // run that is already won.
    hub().CompleteLevel();
    Enter(fail);
    EXPECT_EQ(probe->Count("Failed"), 0);
}

TEST_F(ContactsTest, LowerFinishStepEndsTheRunWithinTheContact) {
    Touch();
    FinishStairsController* step = Step(3, false, 1.25f);
    Enter(step->GetComponent<loom::Collider>());
    EXPECT_NE(loom::Log::Find("FİNİİSHHH"), std::string::npos);
    EXPECT_EQ(player->diamondMultiplier, 3);
    EXPECT_TRUE(player->isGameEnded);
    EXPECT_FLOAT_EQ(position().y, 1.25f);
    // Guards the index below: with fewer than two entries, size() - 2 would wrap round to a huge
    // unsigned number.
    ASSERT_GE(probe->trace.size(), 2u);
    // No frame has run since the contact, so both events came from within it, with Completed ahead
    // of LowerFinish.
    EXPECT_EQ(probe->trace[probe->trace.size() - 2], "Completed");
    EXPECT_EQ(probe->trace.back(), "LowerFinish");
}

TEST_F(ContactsTest, ASecondFinishStepDuringTheWalkToThePodiumIsIgnored) {
    Touch();
    FinishStairsController* top = Step(10, false, 0.5f);
    loom::GameObject* point = scene->CreateGameObject("Point");
    point->transform()->setPosition({0, 0.5f, 6});
    // One point ahead gives the character somewhere to walk, so the second step is entered while
    // that walk is still under way.
    top->toTransforms.push_back(point->transform());
    Enter(top->GetComponent<loom::Collider>());
    ASSERT_TRUE(motor->IsPlaying());  // the run goes on until the podium
    Enter(Step(5, false, 3.0f)->GetComponent<loom::Collider>());
    EXPECT_EQ(player->diamondMultiplier, 10);
    EXPECT_EQ(probe->Count("Completed"), 1);
    EXPECT_EQ(probe->Count("LowerFinish"), 0);
}

TEST_F(ContactsTest, TopStepWalksLegsOfTwoOneAndOneSecondsThenReachesThePodiumAtFour) {
    Touch();
    FinishStairsController* step = Step(10, true, 5.0f);
    // The points are laid out from where the character stands after the touch, so the leg lengths
    // hold whatever that frame did to its position.
    const Vector3 start = position();
    const Vector3 points[] = {start + Vector3(0, 0, 4), start + Vector3(2, 0, 4), start + Vector3(2, 0, 6)};
    for (const Vector3& p : points) {
        loom::GameObject* go = scene->CreateGameObject("Point");
        go->transform()->setPosition(p);
        step->toTransforms.push_back(go->transform());
    }
    // At speed 2 the legs of 4, 2 and 2 units take 2, 1 and 1 seconds, so the points are due at 2,
    // 3 and 4 seconds.
    player->forwardSpeed = 2;
    Enter(step->GetComponent<loom::Collider>());
    EXPECT_EQ(position(), start);  // a platform step: the character is not put onto it
    const float t0 = loom::Time::time();
    std::vector<Vector3> path;
    std::vector<float> at;
    // The limit of six seconds ends the loop if the podium is never reached; the ASSERT below then
    // reports it.
    while (probe->Count("Podium") == 0 && loom::Time::time() - t0 < 6) {
        Frames(1);
        path.push_back(position());
        at.push_back(loom::Time::time() - t0);
    }
    ASSERT_EQ(probe->Count("Podium"), 1);
    // A frame and a half of slack, because arrivals can only be seen at whole frames.
    EXPECT_NEAR(probe->times.back() - t0, 4.0f, 1.5f / 60);
    // Gives the time of the first frame spent on the point, or -1 if there was none, which fails
    // the comparisons below.
    auto when = [&](Vector3 p) {
        for (std::size_t i = 0; i < path.size(); ++i)
            if (Vector3::Distance(path[i], p) < 1e-3f) return at[i];
        return -1.0f;
    };
    EXPECT_NEAR(when(points[0]), 2.0f, 1.5f / 60);
    EXPECT_NEAR(when(points[1]), 3.0f, 1.5f / 60);
    EXPECT_NEAR(when(points[2]), 4.0f, 1.5f / 60);
    EXPECT_EQ(probe->Count("LowerFinish"), 0);
}

TEST_F(ContactsTest, TopStepWithoutPointsReachesThePodiumOnTheNextFrame) {
    FinishStairsController* step = Step(10, false, 0.5f);
    Enter(step->GetComponent<loom::Collider>());
    EXPECT_EQ(probe->Count("Podium"), 0);
    Frames(1);
    EXPECT_EQ(probe->Count("Podium"), 1);
}

TEST_F(ContactsTest, ContactChildForwardsRealTriggerEntriesAndExits) {
    Prop("Gem", PlayerController::diamondName, {0, 0.75f, 0}, {1, 1, 1});
    loom::BoxCollider* gap = Prop("Gap", PlayerController::platformFallTagName, {0, 0.5f, 0}, {14, 3, 1});
    // This time physics finds the overlaps and TriggerDetector passes them on; the test never
    // calls Enter itself.
    Frames(2);
    EXPECT_EQ(probe->Count("Diamonds(1)"), 1);
    EXPECT_TRUE(player->playerInFallTrigger);
    gap->transform()->setPosition({0, 0.5f, 40});
    Frames(2);
    EXPECT_FALSE(player->playerInFallTrigger);
}

TEST_F(ContactsTest, AContactOfTheCharacterBeingClearedReachesNeitherItNorTheNewOne) {
    PlayerController* old = player;
    // BuildCharacter overwrites the fixture's pointers, so the old character and its contact have
    // to be kept beforehand.
    loom::GameObject* oldContact = contact;
    loom::Destroy(old->gameObject());
    BuildCharacter();  // the next level's character, while the old one waits for the end of the frame
    ASSERT_EQ(PlayerController::Instance, player);
    FinishStairsController* step = Step(3, false, 0.5f);
    // The new character is already the Instance. A detector that forwarded to whichever character
    // is current would complete the new run here.
    oldContact->GetComponent<TriggerDetector>()->OnTriggerEnter(step->GetComponent<loom::Collider>());
    EXPECT_EQ(probe->Count("Completed"), 0);
    EXPECT_FALSE(player->isGameEnded);
    // The same step counts through the new contact, so the silence before was due to the old
    // contact and not to the step.
    contact->GetComponent<TriggerDetector>()->OnTriggerEnter(step->GetComponent<loom::Collider>());
    EXPECT_EQ(probe->Count("Completed"), 1);
}

// The next level is built where the last one still stands until the end of the frame: its props are
// gone for the new character. A fall zone heard entering would never be heard leaving.
TEST_F(ContactsTest, APropOfTheLevelBeingClearedIsNotThereForTheNewCharacter) {
    loom::BoxCollider* zone = Prop("OldFallZone", PlayerController::platformFallTagName, {0, 0.5f, 0}, {10, 1, 10});
    loom::BoxCollider* yarn = Prop("OldYarn", PlayerController::ropeCollectibleName, {0, 0.5f, 0}, {1, 1, 1});
    yarn->gameObject()->AddComponent<loom::MeshRenderer>();
    loom::Destroy(zone->gameObject());
    loom::Destroy(yarn->gameObject());
    const std::vector<std::string> before = probe->trace;
    // No frame has run since Destroy, so the colliders still exist and can be handed over although
    // their objects are marked for removal.
    Enter(zone);
    Enter(yarn);
    EXPECT_FALSE(player->playerInFallTrigger);
    EXPECT_FALSE(player->isPlayerFalling);
    EXPECT_EQ(probe->trace, before) << "no fall, no yarn";
}

TEST_F(ContactsTest, AGlideOntoAFinishStepStopsItsVibration) {
    Touch();
    player->FallPlayer();
    Frames(5);
    // Without a running vibration the last check would pass without proving anything, so the test
    // stops here if the glide did not start one.
    ASSERT_TRUE(haptics.ContinuousRunning());
    Enter(Step(3, false, 0.5f)->GetComponent<loom::Collider>());
    EXPECT_FALSE(haptics.ContinuousRunning());
}

}  // namespace
}  // namespace loomline::testing
