// The shipped character and door templates: they load, and they hold what the game's code reaches
// into — the contact child, the pieces, the dress quad and hips, the dress renderer as the model's third
// child with three materials, the gate's doors, glows, signs and effects.
#include <gtest/gtest.h>

#include "game/dress/DoorsController.h"
#include "game/dress/DressManager.h"
#include "game/player/PlayerController.h"
#include "game/player/TriggerDetector.h"
#include "platform/core/Scene.h"
#include "platform/data/AssetDatabase.h"
#include "platform/particles/ParticleSystem.h"
#include "platform/physics/BoxCollider.h"
#include "platform/physics/ClothPlaneCollider.h"
#include "platform/physics/ClothWind.h"
#include "platform/physics/Rigidbody.h"
#include "platform/physics/Rope.h"
#include "platform/render/Renderer.h"

namespace loomline {
namespace {

class TemplatesTest : public ::testing::Test {
protected:
    loom::AssetDatabase db{std::filesystem::path(LOOM_SOURCE_DIR) / "assets"};
    loom::Scene scene{"Clones"};
    loom::GameObject* Clone(const char* path) { return scene.Instantiate(*db.LoadTemplate(path)); }
};

TEST_F(TemplatesTest, CharacterHoldsWhatItsComponentsReach) {
    loom::GameObject* c = Clone("prefabs/player/Character.json");
    auto* player = c->GetComponent<PlayerController>();
    auto* dress = c->GetComponent<DressManager>();
    ASSERT_TRUE(player && dress);
    loom::GameObject* contact = player->childColliderObject.get();
    ASSERT_TRUE(contact);
    EXPECT_EQ(contact->transform()->parent(), c->transform());
    ASSERT_TRUE(contact->GetComponent<loom::BoxCollider>());
    EXPECT_TRUE(contact->GetComponent<loom::BoxCollider>()->isTrigger);
    EXPECT_TRUE(contact->GetComponent<loom::Rigidbody>()->isKinematic);
    EXPECT_TRUE(contact->GetComponent<TriggerDetector>());
    EXPECT_TRUE(player->clothWind);
    EXPECT_EQ(player->clothPieceTemplates.size(), 2u);
    EXPECT_TRUE(player->ropePieceTemplate);

    ASSERT_TRUE(dress->quadTransform && dress->hipsTransform && dress->ropeParticleSystem && dress->discoParticleSystem);
    loom::Transform* model = dress->hipsTransform->parent();
    ASSERT_GE(model->childCount(), 3);
    const loom::Renderer* gown = model->GetChild(2)->gameObject()->GetComponent<loom::Renderer>();
    ASSERT_TRUE(gown);
    EXPECT_EQ(gown->sharedMaterials.size(), 3u);
    // The curve follows the amount: a fuller dress poses the quad lower and further back.
    EXPECT_LT(dress->moveCurve.Evaluate(1 - 1.4f / 2), dress->moveCurve.Evaluate(1 - 1.1f / 2));
    EXPECT_LT(dress->moveCurve.Evaluate(1 - 1.1f / 2), dress->moveCurve.Evaluate(1 - 0.6f / 2));
}

TEST_F(TemplatesTest, ClothPiecesHaveABodyAFloorAndSomethingToColour) {
    for (const char* path : {"prefabs/player/ClothPieceSquare.json", "prefabs/player/ClothPieceStrip.json"}) {
        loom::GameObject* piece = Clone(path);
        EXPECT_TRUE(piece->GetComponentInChildren<loom::Rigidbody>()) << path;
        EXPECT_TRUE(piece->GetComponentInChildren<loom::ClothPlaneCollider>()) << path;
        EXPECT_GE(piece->transform()->childCount(), 2) << path;
        EXPECT_FALSE(piece->GetComponentsInChildren<loom::Renderer>().empty()) << path;
    }
    EXPECT_TRUE(Clone("prefabs/player/YarnPiece.json")->GetComponentInChildren<loom::Rope>());
}

TEST_F(TemplatesTest, DoorGateHoldsBothSidesAndItsEffects) {
    loom::GameObject* g = Clone("prefabs/doors/DoorGate.json");
    auto* doors = g->GetComponent<DoorsController>();
    ASSERT_TRUE(doors);
    EXPECT_EQ(doors->leftDoorRenderers.size(), 1u);
    EXPECT_EQ(doors->rightDoorRenderers.size(), 1u);
    for (auto* glow : {doors->leftGlowPS.get(), doors->RightGlowPS.get()}) {
        ASSERT_TRUE(glow);
        EXPECT_EQ(glow->transform()->childCount(), 2);
    }
    EXPECT_TRUE(doors->correctDoorObject && doors->wrongDoorObject && doors->midTransform);
    EXPECT_TRUE(doors->scissorEffectTemplate && doors->skewerEffectTemplate);
    auto* trigger = g->GetComponent<loom::BoxCollider>();
    ASSERT_TRUE(trigger);
    EXPECT_TRUE(trigger->isTrigger);
}

}  // namespace
}  // namespace loomline
