// Cloning a loaded template: every registered field is copied, references into the template point into
// the clone (in components, vectors and structs alike), and references outside it stay where they were.
// The template itself never wakes; its clones do.
#include <gtest/gtest.h>

#include "Fixture.h"
#include "Probes.h"
#include "platform/core/Scene.h"
#include "platform/data/AssetDatabase.h"

namespace loom::test {
namespace {

class GateClone : public ::testing::Test {
protected:
    void SetUp() override {
        Wakes().clear();
        original = db.LoadTemplate("prefabs/Gate.json");
        ASSERT_NE(original, nullptr);
        clone = scene.Instantiate(*original);
    }
    AssetDatabase db{FixtureRoot()};
    Scene scene{"Game"};
    GameObject* original = nullptr;
    GameObject* clone = nullptr;
};

TEST_F(GateClone, CopiesEveryRegisteredField) {
    const DataProbe* src = original->GetComponent<DataProbe>();
    const DataProbe* dst = clone->GetComponent<DataProbe>();
    ASSERT_NE(dst, nullptr);
    ASSERT_NE(dst, src);
    EXPECT_FLOAT_EQ(dst->speed, 2.5f);
    EXPECT_EQ(dst->count, 3);
    EXPECT_EQ(dst->label, "gate");
    EXPECT_EQ(dst->moveType, MoveType::Swing);
    EXPECT_EQ(dst->lane, LaneLeft);
    EXPECT_EQ(dst->tint, src->tint);
    EXPECT_EQ(Color32(dst->tint), Color32(255, 0, 0, 128));
    EXPECT_EQ(dst->swatch, Color32(10, 20, 30, 255));
    EXPECT_EQ(dst->palette, src->palette);  // an asset pointer: shared
    ASSERT_NE(dst->palette, nullptr);
    EXPECT_EQ(dst->palette->colors.size(), 2u);
    EXPECT_EQ(dst->runtimeOnly, 7);
    EXPECT_FLOAT_EQ(clone->GetComponent<DataBall>()->radius, 2.0f);  // a base-class field
    EXPECT_FLOAT_EQ(clone->GetComponent<DataBall>()->bounce, 0.25f);
    EXPECT_EQ(clone->tag(), kFinishTag);
    EXPECT_EQ(clone->layer(), 8);
    EXPECT_FALSE(clone->transform()->Find("Right")->gameObject()->activeSelf());
}

TEST_F(GateClone, ReferencesIntoTheTemplateFollowTheClone) {
    const DataProbe* dst = clone->GetComponent<DataProbe>();
    Transform* left = clone->transform()->Find("Left");
    Transform* right = clone->transform()->Find("Right");
    ASSERT_NE(left, nullptr);
    ASSERT_NE(right, nullptr);
    EXPECT_EQ(dst->target.get(), clone->transform()->Find("Left/Panel"));
    EXPECT_EQ(dst->follow.get(), clone);
    EXPECT_EQ(dst->partner.get(), right->gameObject()->GetComponent<DataProbe>());
    ASSERT_EQ(dst->stops.size(), 3u);
    EXPECT_EQ(dst->stops[0].get(), left);
    EXPECT_EQ(dst->stops[1].get(), right);
    EXPECT_EQ(dst->stops[2].get(), nullptr);
    ASSERT_EQ(dst->pairs.size(), 1u);
    EXPECT_EQ(dst->pairs[0].owner.get(), right->gameObject());  // inside a struct in a vector
    EXPECT_EQ(Color32(dst->pairs[0].rim), Color32(0, 255, 0, 255));
    const DataTracker* tracker = clone->GetComponent<DataTracker>();
    EXPECT_EQ(tracker->shape.get(), clone->GetComponent<DataBall>());
    EXPECT_EQ(tracker->ball.get(), clone->GetComponent<DataBall>());
    // The child's reference to the root (".") moved with it.
    EXPECT_EQ(right->gameObject()->GetComponent<DataProbe>()->partner.get(), dst);
}

TEST_F(GateClone, ReferencesOutsideTheTemplateStayPut) {
    GameObject* spark = db.LoadTemplate("prefabs/Spark.json");
    EXPECT_EQ(clone->GetComponent<DataProbe>()->spawn.get(), spark);
    EXPECT_EQ(original->GetComponent<DataProbe>()->spawn.get(), spark);
    // A clone of a scene object keeps pointing at scene objects outside it.
    GameObject* player = scene.CreateGameObject("Player");
    clone->GetComponent<DataProbe>()->follow = player;
    GameObject* second = scene.Instantiate(*clone);
    EXPECT_EQ(second->GetComponent<DataProbe>()->follow.get(), player);
    EXPECT_EQ(second->GetComponent<DataProbe>()->target.get(), second->transform()->Find("Left/Panel"));
}

TEST_F(GateClone, OnlyTheCloneWakes) {
    // Left/Panel's recorder (its partner is ".", the root) woke in the clone; nothing in the template did.
    EXPECT_EQ(Wakes(), (std::vector<std::string>{"Panel.Awake(Gate)", "Panel.OnEnable"}));
    Wakes().clear();
    GameObject* spark = db.LoadTemplate("prefabs/Spark.json");
    EXPECT_TRUE(Wakes().empty());
    scene.Instantiate(*spark);
    EXPECT_EQ(Wakes(), (std::vector<std::string>{"Spark.Awake(-)", "Spark.OnEnable"}));
}

}  // namespace
}  // namespace loom::test
