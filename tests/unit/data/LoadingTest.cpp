// Loading a small scene: nested children, references forwards and backwards, component references by
// exact and base type, a template instance with overrides, enums and colours written both ways,
// vectors of structs, tags, layers, poses and active flags.
#include <gtest/gtest.h>

#include "Fixture.h"
#include "Probes.h"
#include "platform/core/LayerMask.h"
#include "platform/core/Scene.h"
#include "platform/data/AssetDatabase.h"
#include "platform/data/DataField.h"
#include "platform/data/SceneLoader.h"

namespace loom::test {
namespace {

constexpr float kEps = 1e-5f;

void ExpectColor(Color actual, Color expected) {
    EXPECT_NEAR(actual.r, expected.r, 1e-3f);
    EXPECT_NEAR(actual.g, expected.g, 1e-3f);
    EXPECT_NEAR(actual.b, expected.b, 1e-3f);
    EXPECT_NEAR(actual.a, expected.a, 1e-3f);
}

TEST(Registry, FindsComponentsByClassNameWithTheirOwnAndBaseFields) {
    const ComponentType* ball = ComponentType::Find("DataBall");
    ASSERT_NE(ball, nullptr);
    EXPECT_EQ(ball, &TypeOf<DataBall>());
    EXPECT_NE(DataField::Find(*ball, "radius"), nullptr);  // from Base<DataShape>()
    EXPECT_NE(DataField::Find(*ball, "bounce"), nullptr);
    EXPECT_EQ(DataField::Find(*ball, "speed"), nullptr);
    EXPECT_EQ(DataField::Names(*ball), "radius, bounce");
    // The abstract base is known by name (references may name it) but cannot be created.
    const ComponentType* shape = ComponentType::Find("DataShape");
    ASSERT_NE(shape, nullptr);
    EXPECT_EQ(shape->create, nullptr);
}

class SmallScene : public ::testing::Test {
protected:
    void SetUp() override { scene = SceneLoader::Load(db, "scenes/Small.json"); }
    DataProbe* ProbeOn(const char* path) {
        GameObject* go = Find(path);
        return go ? go->GetComponent<DataProbe>() : nullptr;
    }
    GameObject* Find(std::string_view path) {
        std::size_t slash = path.find('/');
        for (Transform* r : scene->roots())
            if (r->name() == path.substr(0, slash)) {
                Transform* t = slash == std::string_view::npos ? r : r->Find(path.substr(slash + 1));
                return t ? t->gameObject() : nullptr;
            }
        return nullptr;
    }

    AssetDatabase db{FixtureRoot()};
    std::unique_ptr<Scene> scene;
};

TEST_F(SmallScene, BuildsTheHierarchyWithTagsLayersPosesAndActiveFlags) {
    EXPECT_EQ(scene->name(), "Small");
    ASSERT_EQ(scene->roots().size(), 4u);
    EXPECT_EQ(scene->roots()[2]->name(), "Gate1");
    GameObject* player = Find("Player");
    ASSERT_NE(player, nullptr);
    EXPECT_EQ(player->tag(), kPlayerTag);
    EXPECT_EQ(player->layer(), 9);
    EXPECT_EQ(Find("Track")->layer(), LayerMask::NameToLayer("StairClimb"));
    EXPECT_EQ(LayerMask::NameToLayer("StairClimb"), 8);
    GameObject* marker = Find("Track/Start/Marker");
    ASSERT_NE(marker, nullptr);
    EXPECT_FALSE(marker->activeSelf());
    EXPECT_NEAR(marker->transform()->position().z, 5.0f, kEps);
    EXPECT_FALSE(marker->GetComponent<DataProbe>()->enabled());
    // The instance keeps the template's children, tag and layer, with the instance's own name and pose.
    GameObject* gate = Find("Gate1");
    EXPECT_EQ(gate->tag(), kFinishTag);
    EXPECT_EQ(gate->layer(), 8);
    EXPECT_NEAR(gate->transform()->localPosition().z, 100.0f, kEps);
    ASSERT_NE(Find("Gate1/Left/Panel"), nullptr);
    EXPECT_NEAR(Find("Gate1/Left/Panel")->transform()->localScale().x, 2.0f, kEps);
    EXPECT_FALSE(Find("Gate1/Right")->activeSelf());
}

TEST_F(SmallScene, SetsEveryKindOfField) {
    DataProbe* p = ProbeOn("Player");
    ASSERT_NE(p, nullptr);
    EXPECT_EQ(p->moveType, MoveType::Swing);   // by number
    EXPECT_EQ(p->lane, LaneRight);             // by name
    ExpectColor(p->tint, Color(0.5f, 0.25f, 1.0f, 1.0f));  // [r, g, b]
    EXPECT_EQ(p->swatch, Color32(0x11, 0x22, 0x33, 0x44));
    ASSERT_EQ(p->points.size(), 2u);
    EXPECT_EQ(p->points[1], Vector3(4, 5, 6));
    EXPECT_EQ(p->triple, (std::array<int, 3>{7, 8, 9}));
    EXPECT_NEAR((p->turn * Vector3::forward()).x, 1.0f, kEps);  // Euler [0, 90, 0] turns forward into right
    EXPECT_EQ(p->offset, Vector3(1, 2, 3));
    EXPECT_EQ(p->area, Rect(0, 0, 10, 5));
    EXPECT_EQ(p->box.center, Vector3(0, 1, 0));
    EXPECT_EQ(p->box.size(), Vector3(2, 2, 2));
    EXPECT_EQ(p->big, 9000000000LL);
    EXPECT_DOUBLE_EQ(p->precise, 0.1);
    EXPECT_TRUE(p->flag);
    EXPECT_FLOAT_EQ(p->speed, 1.0f);  // not in the file: the default stays
    ASSERT_EQ(p->pairs.size(), 2u);
    ExpectColor(p->pairs[0].color, Color(1, 0, 0, 1));  // "#RRGGBBAA"
    ExpectColor(p->pairs[0].rim, Color(0, 0, 1, 1));
    EXPECT_EQ(p->pairs[0].owner.get(), Find("Player"));
    ExpectColor(p->pairs[1].color, Color(0, 1, 0, 0.5f));
    EXPECT_EQ(p->pairs[1].owner.get(), nullptr);
}

TEST_F(SmallScene, ResolvesReferencesForwardsBackwardsAndByComponentType) {
    DataProbe* player = ProbeOn("Player");
    DataProbe* marker = ProbeOn("Track/Start/Marker");
    ASSERT_NE(marker, nullptr);
    EXPECT_EQ(player->target.get(), Find("Track/Start/Marker")->transform());  // forwards
    EXPECT_EQ(player->partner.get(), marker);
    EXPECT_EQ(marker->follow.get(), Find("Player"));                           // backwards
    DataTracker* watcher = Find("Watcher")->GetComponent<DataTracker>();
    DataBall* gateBall = Find("Gate1")->GetComponent<DataBall>();
    EXPECT_EQ(watcher->shape.get(), gateBall);  // named "DataBall" into a Ref<DataShape>
    EXPECT_EQ(watcher->ball.get(), gateBall);   // no "component": the field's own type
}

TEST_F(SmallScene, InstanceOverridesReachTheRootComponentsAndKeepTheRest) {
    DataProbe* gate = ProbeOn("Gate1");
    ASSERT_NE(gate, nullptr);
    EXPECT_FLOAT_EQ(gate->speed, 9.0f);                    // overridden
    EXPECT_EQ(gate->follow.get(), Find("Player"));         // overridden with a scene reference
    EXPECT_EQ(gate->label, "gate");                        // from the template
    EXPECT_EQ(gate->target.get(), Find("Gate1/Left/Panel")->transform());  // into the instance
    EXPECT_FLOAT_EQ(Find("Gate1")->GetComponent<DataBall>()->radius, 3.0f);  // named by its base type
    EXPECT_FLOAT_EQ(Find("Gate1")->GetComponent<DataBall>()->bounce, 0.25f);
}

}  // namespace
}  // namespace loom::test
