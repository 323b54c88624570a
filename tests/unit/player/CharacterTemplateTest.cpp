// The shipped character and door templates: they load, and they hold what the game's code reaches
// into — the contact child, the pieces, the dress quad and hips, the dress renderer as the model's third
// child with three materials, the gate's doors, glows, signs and effects.
#include <gtest/gtest.h>

#include "game/dress/ClothesLocator.h"
#include "game/dress/DoorsController.h"
#include "game/dress/DressManager.h"
#include "game/player/PlayerController.h"
#include "game/player/TriggerDetector.h"
#include "game/presentation/AnimController.h"
#include "game/presentation/CharacterAnimator.h"
#include "game/presentation/FaceExpression.h"
#include "game/presentation/meshes/CharacterMeshes.h"
#include "platform/animation/Animator.h"
#include "platform/animation/AnimationClip.h"
#include "platform/animation/AnimatorController.h"
#include "platform/core/Scene.h"
#include "platform/data/AssetDatabase.h"
#include "platform/particles/ParticleSystem.h"
#include "platform/physics/BoxCollider.h"
#include "platform/physics/Cloth.h"
#include "platform/physics/ClothPlaneCollider.h"
#include "platform/physics/ClothWind.h"
#include "platform/physics/Rigidbody.h"
#include "platform/physics/Rope.h"
#include "platform/render/Mesh.h"
#include "platform/render/MeshFilter.h"
#include "platform/render/Renderer.h"
#include "platform/render/SkinnedMeshRenderer.h"

namespace loomline {
namespace {

// Clones the shipped JSON templates into a bare scene and checks the references, child order and
// counts in them. Each test gets its own database and scene from the fixture, and Clone loads a
// template and instantiates it there. No engine runs: the tests read the clones as loaded, or pose
// joints and evaluate the animator by hand. Several checks go by child index under the model,
// where child 1 is the skinned body and child 2 the dress, so reordering children in a template
// breaks them.
class TemplatesTest : public ::testing::Test {
protected:
    // Declared before the scene and so destroyed after it: the clones are gone before the database
    // their templates came from.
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
    // The contact has to be a direct child of the character, not just somewhere below it.
    EXPECT_EQ(contact->transform()->parent(), c->transform());
    ASSERT_TRUE(contact->GetComponent<loom::BoxCollider>());
    EXPECT_TRUE(contact->GetComponent<loom::BoxCollider>()->isTrigger);
    EXPECT_TRUE(contact->GetComponent<loom::Rigidbody>()->isKinematic);
    EXPECT_TRUE(contact->GetComponent<TriggerDetector>());
    EXPECT_TRUE(player->clothWind);
    EXPECT_EQ(player->clothPieceTemplates.size(), 2u);
    EXPECT_TRUE(player->ropePieceTemplate);

    ASSERT_TRUE(dress->quadTransform && dress->hipsTransform && dress->ropeParticleSystem && dress->discoParticleSystem);
    // The model is reached through the hips, so the hips must stay its direct child; a joint put
    // between them would make the child count and the dress lookup below run on the wrong object.
    loom::Transform* model = dress->hipsTransform->parent();
    ASSERT_GE(model->childCount(), 3);
    // The dress is picked by position and not by name, which is why the child count is asserted
    // first.
    const loom::Renderer* gown = model->GetChild(2)->gameObject()->GetComponent<loom::Renderer>();
    ASSERT_TRUE(gown);
    EXPECT_EQ(gown->sharedMaterials.size(), 3u);
    // The curve follows the amount: a fuller dress poses the quad lower and further back.
    EXPECT_LT(dress->moveCurve.Evaluate(1 - 1.4f / 2), dress->moveCurve.Evaluate(1 - 1.1f / 2));
    // Amounts 1.4, 1.1 and 0.6 are read at 0.3, 0.45 and 0.7 on the curve, so the two checks
    // together ask for values that rise from each of these points to the next.
    EXPECT_LT(dress->moveCurve.Evaluate(1 - 1.1f / 2), dress->moveCurve.Evaluate(1 - 0.6f / 2));
}

// The model is a skinned body on the thirteen-joint skeleton, its animator knows every parameter the
// character's animation sets, and posing a joint bends the body where that joint is.
TEST_F(TemplatesTest, CharacterIsASkinnedModelWithItsStateMachine) {
    loom::GameObject* c = Clone("prefabs/player/Character.json");
    loom::Transform* model = c->transform()->Find("Model");
    ASSERT_TRUE(model);
    auto* anim = model->gameObject()->GetComponent<AnimController>();
    auto* animator = model->gameObject()->GetComponent<loom::Animator>();
    ASSERT_TRUE(anim && animator && animator->controller);
    for (const loom::AnimatorId* p : CharacterAnimator::kParameters)
        EXPECT_GE(animator->controller->FindParameter(*p), 0) << p->name();
    ASSERT_EQ(anim->characterMaterials.size(), 5u);
    EXPECT_TRUE(anim->characterMaterials[0] && anim->characterMaterials[4]);
    EXPECT_FALSE(anim->characterMaterials[1]);  // bound from the dress on the first colour
    EXPECT_GE(anim->hairTextures.size(), 7u);
    for (const loom::Texture* t : anim->hairTextures) EXPECT_TRUE(t);
    EXPECT_TRUE(anim->sparkleParticle && anim->ropeMat && anim->particleMat);
    auto* face = model->gameObject()->GetComponent<FaceExpression>();
    ASSERT_TRUE(face);
    EXPECT_EQ(face->mouth.get(), model->Find(CharacterMeshes::PathOf(CharacterMeshes::Mouth)));

    auto* body = model->GetChild(1)->gameObject()->GetComponent<loom::SkinnedMeshRenderer>();
    ASSERT_TRUE(body && body->sharedMesh);
    ASSERT_EQ(body->bones.size(), static_cast<std::size_t>(CharacterMeshes::kBoneCount));
    for (int b = 0; b < CharacterMeshes::kBoneCount; ++b) {
        ASSERT_TRUE(body->bones[static_cast<std::size_t>(b)]);
        EXPECT_EQ(body->bones[static_cast<std::size_t>(b)].get(), model->Find(CharacterMeshes::PathOf(b))) << b;
        EXPECT_LT((body->bones[static_cast<std::size_t>(b)]->position() - c->transform()->position() -
                   CharacterMeshes::Skeleton()[static_cast<std::size_t>(b)].position).magnitude(), 1e-4f) << b;
    }
    const auto& weights = body->sharedMesh->boneWeights();
    ASSERT_EQ(weights.size(), body->sharedMesh->vertices().size());
    for (const loom::BoneWeight& w : weights) {
        EXPECT_NEAR(w.weight[0] + w.weight[1] + w.weight[2] + w.weight[3], 1.0f, 1e-4f);
        for (int k = 0; k < 4; ++k) EXPECT_LT(w.boneIndex[k], CharacterMeshes::kBoneCount);
    }

    // Raise the left arm sideways: the left hand goes up and out, the head stays where it was.
    loom::Mesh rest, raised;
    body->BakeMesh(rest);
    model->Find(CharacterMeshes::PathOf(CharacterMeshes::UpperArmL))->setLocalEulerAngles({0, 0, -90});
    body->BakeMesh(raised);
    float handRise = 0, headMove = 0;
    for (std::size_t i = 0; i < weights.size(); ++i) {
        const loom::Vector3 d = raised.vertices()[i] - rest.vertices()[i];
        const loom::Vector3 p = rest.vertices()[i];
        if (p.x < -0.2f && p.y < 1.0f && p.y > 0.85f) handRise = std::max(handRise, d.y);
        if (p.y > 1.8f) headMove = std::max(headMove, d.magnitude());
    }
    EXPECT_GT(handRise, 0.4f);
    EXPECT_LT(headMove, 1e-4f);

    // The clips find their joints: gliding spreads the arms out, a little above the shoulders.
    animator->Play("Glide");
    animator->Evaluate(0.02f);
    const float shoulder = model->Find(CharacterMeshes::PathOf(CharacterMeshes::UpperArmR))->localEulerAngles().z;
    EXPECT_GT(shoulder, 95);
    EXPECT_LT(shoulder, 125);

    auto* locator = c->GetComponentInChildren<ClothesLocator>();
    ASSERT_TRUE(locator && locator->ClothesmeshRenderer);
    EXPECT_EQ(locator->ClothesmeshRenderer->transform(), model->GetChild(2));
}

// Every joint every clip keys is there, on the character and on each spectator: a misspelt path would
// leave that joint standing still.
TEST_F(TemplatesTest, EveryClipFindsItsJoints) {
    loom::GameObject* character = Clone("prefabs/player/Character.json");
    loom::GameObject* finish = Clone("prefabs/level/FinishPlatform.json");
    std::vector<loom::Animator*> animators = finish->GetComponentsInChildren<loom::Animator>();
    // Four spectators come with the finish platform; the character's animator is added after the
    // count, which makes five to go through.
    EXPECT_EQ(animators.size(), 4u);
    animators.push_back(character->GetComponentInChildren<loom::Animator>());
    for (loom::Animator* a : animators) {
        ASSERT_TRUE(a->controller);
        for (const auto& state : a->controller->states) {
            // Asserted, not just expected, because the clip is followed on the next line.
            ASSERT_TRUE(state.clip) << state.name;
            // Track paths are looked up from the animator's own transform, so moving an animator
            // up or down the hierarchy breaks them even when the joints keep their names.
            for (const auto& track : state.clip->joints)
                EXPECT_TRUE(a->transform()->Find(track.path)) << a->controller->name << " " << state.name << " " << track.path;
        }
    }
}

// What a hit throws off the dress is torn strips, not squares: every cloth patch and every drawn scrap
// of every piece the character throws is at least three times as long as it is wide.
TEST_F(TemplatesTest, ClothPiecesAreStripsWithABodyAFloorAndSomethingToColour) {
    auto* player = Clone("prefabs/player/Character.json")->GetComponent<PlayerController>();
    ASSERT_TRUE(player);
    ASSERT_FALSE(player->clothPieceTemplates.empty());
    for (const auto& original : player->clothPieceTemplates) {
        ASSERT_TRUE(original);
        loom::GameObject* piece = scene.Instantiate(*original.get());
        const std::string name = piece->name();
        EXPECT_TRUE(piece->GetComponentInChildren<loom::Rigidbody>()) << name;
        EXPECT_TRUE(piece->GetComponentInChildren<loom::ClothPlaneCollider>()) << name;
        EXPECT_GE(piece->transform()->childCount(), 2) << name;
        EXPECT_FALSE(piece->GetComponentsInChildren<loom::Renderer>().empty()) << name;
        for (const loom::Cloth* cloth : piece->GetComponentsInChildren<loom::Cloth>())
            EXPECT_GE(cloth->size.y, 3 * cloth->size.x) << name << ": the cloth patch";
        for (const loom::MeshFilter* filter : piece->GetComponentsInChildren<loom::MeshFilter>()) {
            if (filter->GetComponent<loom::Cloth>() || !filter->sharedMesh) continue;
            const loom::Vector3 scale = filter->transform()->localScale();
            const loom::Vector3 size = filter->sharedMesh->bounds().size();
            EXPECT_GE(size.z * scale.z, 3 * size.x * scale.x) << name << ": " << filter->gameObject()->name();
        }
    }
    EXPECT_TRUE(Clone("prefabs/player/YarnPiece.json")->GetComponentInChildren<loom::Rope>());
}

TEST_F(TemplatesTest, DoorGateHoldsBothSidesAndItsEffects) {
    loom::GameObject* g = Clone("prefabs/doors/DoorGate.json");
    auto* doors = g->GetComponent<DoorsController>();
    ASSERT_TRUE(doors);
    EXPECT_EQ(doors->leftDoorRenderers.size(), 1u);
    EXPECT_EQ(doors->rightDoorRenderers.size(), 1u);
    // Both glows go through the same checks, each asserted before its transform is read.
    for (auto* glow : {doors->leftGlowPS.get(), doors->RightGlowPS.get()}) {
        ASSERT_TRUE(glow);
        EXPECT_EQ(glow->transform()->childCount(), 2);
    }
    EXPECT_TRUE(doors->correctDoorObject && doors->wrongDoorObject && doors->midTransform);
    EXPECT_TRUE(doors->scissorEffectTemplate && doors->skewerEffectTemplate);
    // Taken from the gate's root without searching children, so the trigger box has to stay on the
    // same object as the doors controller.
    auto* trigger = g->GetComponent<loom::BoxCollider>();
    ASSERT_TRUE(trigger);
    EXPECT_TRUE(trigger->isTrigger);
}

}  // namespace
}  // namespace loomline
