// The bot's choice of where to steer: around an obstacle, onto the ground that catches a drop over a
// fail zone, through the door it sees in the correct colour — and, careless, past what it overlooked.
#include "game/bot/BotBrain.h"
#include "game/bot/BotRandom.h"
#include "game/bot/BotSurvey.h"
#include "game/dress/DoorsController.h"
#include "tests/unit/player/PlayerFixture.h"

namespace loomline::testing {
namespace {

using loom::Vector3;

class BotBrainTest : public PlayerTest {
protected:
    void SetUp() override {
        PlayerTest::SetUp();
        level = scene->CreateGameObject("Level", levels->trLevelEnvironmentHolder.get());
        track = Box("Track", PlayerController::onGroundTagName, {0, -0.5f, 10}, {12, 1, 30}, false);
    }
    loom::BoxCollider* Box(const char* name, loom::Tag tag, Vector3 at, Vector3 size, bool trigger = true) {
        loom::BoxCollider* b = Prop(name, tag, at, size, trigger);
        b->transform()->SetParent(level->transform());
        return b;
    }
    float Choose(float noticeChance = 1.0f, float wrongDoorChance = 0.0f) {
        survey.Update(level, 1.0f / 60, random, noticeChance, wrongDoorChance);
        BotView view;
        view.position = {0, 0, 0};
        view.speed = 2;
        return brain.ChooseTarget(view, survey);
    }
    loom::GameObject* level = nullptr;
    loom::BoxCollider* track = nullptr;
    BotSurvey survey;
    BotBrain brain;
    BotRandom random{3};
};

TEST_F(BotBrainTest, SteersAroundAnObstacleAhead) {
    Box("Wall", PlayerController::obstacleName, {0, 0.75f, 2}, {2, 1.5f, 1}, false);
    const float x = Choose();
    EXPECT_GT(std::fabs(x), 1.3f);
}

TEST_F(BotBrainTest, ACarelessBotThatOverlooksTheObstacleGoesStraightOn) {
    Box("Wall", PlayerController::obstacleName, {0, 0.75f, 2}, {2, 1.5f, 1}, false);
    EXPECT_EQ(Choose(0.0f), 0.0f);
}

TEST_F(BotBrainTest, HeadsForTheGroundThatCatchesADropOverAFailZone) {
    track->size = {12, 1, 6};  // the track ends at z 3
    track->transform()->setPosition({0, -0.5f, 0});
    Box("Ledge", PlayerController::onGroundTagName, {3.5f, -2.5f, 8}, {5, 1, 10}, false);  // x 1 .. 6, below
    Box("Pit", PlayerController::failName, {0, -6, 8}, {28, 1, 16});
    const float x = Choose();
    EXPECT_GT(x, 1.3f);
}

// Lanes side by side over a fail zone: the yarn on the other lane is reached only through the gap, so
// the bot keeps to its lane; where the lanes are joined, it goes for the yarn.
TEST_F(BotBrainTest, KeepsToItsLaneWhereTheWayAcrossIsAGapOverAFailZone) {
    for (bool gap : {true, false}) {
        SCOPED_TRACE(gap ? "a gap between the lanes" : "the lanes joined");
        track->size = {gap ? 3.0f : 9.0f, 1, 30};  // the lane underfoot: x -1.5 .. 1.5, or -1.5 .. 7.5
        track->transform()->setPosition({gap ? 0.0f : 3.0f, -0.5f, 10});
        Box("Other", PlayerController::onGroundTagName, {4, -0.5f, 10}, {2, 1, 30}, false);  // x 3 .. 5
        Box("Pit", PlayerController::failName, {0, -6, 10}, {28, 1, 30});
        for (int i = 0; i < 5; ++i) Box("Yarn", PlayerController::ropeCollectibleName, {4, 0.75f, 1.5f + i}, {0.9f, 0.9f, 0.9f});
        BotSurvey fresh;
        fresh.Update(level, 1.0f / 60, random, 1, 0);
        BotView view;
        view.speed = 2;
        const float x = brain.ChooseTarget(view, fresh);
        if (gap) EXPECT_LT(x, 1.0f);
        else EXPECT_GT(x, 3.4f);
        for (loom::Transform* t : level->transform()->children())
            if (t->gameObject()->name() != "Track") loom::Destroy(t->gameObject());
        Frames(1);
    }
}

TEST_F(BotBrainTest, GoesThroughTheDoorWearingTheCorrectColour) {
    for (bool leftCorrect : {true, false}) {
        loom::GameObject* gate = scene->CreateGameObject("Gate", level->transform());
        gate->transform()->setPosition({0, 0, 3});
        auto* doors = gate->AddComponent<DoorsController>();
        auto* left = scene->CreateGameObject("Left", gate->transform())->AddComponent<loom::MeshRenderer>();
        doors->leftDoorRenderers.push_back(left);
        loom::MaterialPropertyBlock block;
        block.SetColor("_Color", leftCorrect ? levels->correctDoorColor : levels->wrongDoorColor);
        left->SetPropertyBlock(block);
        // A new survey for each gate, so nothing noticed about the first one carries over to the
        // second.
        BotSurvey fresh;
        fresh.Update(level, 1.0f / 60, random, 1, 0);
        BotView view;
        view.speed = 2;
        const float x = brain.ChooseTarget(view, fresh);
        // Only the left door has a renderer, so its colour alone decides: correct means x below
        // -0.6, wrong means x above 0.6. A target between the two fails in both passes.
        EXPECT_EQ(x < -0.6f, leftCorrect);
        EXPECT_EQ(x > 0.6f, !leftCorrect);
        loom::Destroy(gate);
        // Runs a frame after the destroy, before the next pass builds its own gate in the same
        // place.
        Frames(1);
    }
}

}  // namespace
}  // namespace loomline::testing
