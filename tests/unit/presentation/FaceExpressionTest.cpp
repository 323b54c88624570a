// The face's mood: the clips' "Smile" bends the mouth joint — up for a smile, flat-ish when calm, down
// for a frown — blended through a cross-fade like the joints.
#include <gtest/gtest.h>

#include <memory>

#include "game/presentation/FaceExpression.h"
#include "platform/animation/AnimationClip.h"
#include "platform/animation/Animator.h"
#include "platform/animation/AnimatorController.h"
#include "platform/core/GameObject.h"
#include "platform/core/Scene.h"

namespace loomline {
namespace {

// Checks the mouth bend in two stages: first the mapping from a smile value to a bend, on plain
// numbers, then the whole path from a clip's float curve through the animator's blend to the mouth
// joint's y scale. The table shows the sign carrying over (0.5 gives 0.65, -0.5 gives -0.65) and
// values beyond one being clamped (3 gives 1, -7 gives -1).
TEST(FaceExpressionTest, BendsTheMouthBySmile) {
    const struct {
        float smile, bend;
    } cases[] = {{1, 1}, {0, FaceExpression::kCalmBend}, {-1, -1}, {0.5f, 0.65f}, {-0.5f, -0.65f}, {3, 1}, {-7, -1}};
    for (const auto& c : cases) EXPECT_FLOAT_EQ(FaceExpression::BendFor(c.smile), c.bend) << c.smile;
}

TEST(FaceExpressionTest, FollowsThePlayingClipsSmile) {
    auto clip = [](float smile) {
        auto c = std::make_unique<loom::AnimationClip>();
        // A constant curve makes the smile independent of clip time, so only the cross-fade can
        // change the result.
        c->floats.push_back({FaceExpression::smileName, loom::AnimationCurve::Constant(0, 1, smile)});
        return c;
    };
    auto happy = clip(1), sad = clip(-1);
    loom::AnimatorController controller;
    controller.parameters = {{"Sad", loom::AnimatorController::ParameterKind::Trigger}};
    controller.states = {{"Happy", happy.get(), 1}, {"Sad", sad.get(), 1}};
    // From state 0 to state 1 when parameter 0 is triggered, fading over 0.4 seconds.
    controller.transitions = {{0, 1, {{0, true}}, false, 1, 0.4f}};
    loom::Scene scene;
    loom::GameObject* model = scene.CreateGameObject("Model");
    loom::Transform* mouth = scene.CreateGameObject("Mouth", model->transform())->transform();
    auto* animator = model->AddComponent<loom::Animator>();
    animator->controller = &controller;
    auto* face = model->AddComponent<FaceExpression>();
    face->mouth = mouth;
    face->animator = animator;

    animator->Evaluate(0.1f);
    face->LateUpdate();
    EXPECT_FLOAT_EQ(mouth->localScale().y, 1);
    animator->SetTrigger("Sad");
    animator->Evaluate(0.1f);  // the fade starts
    // 0.2 of the 0.4 seconds weighs both clips equally: 0.5 × 1 + 0.5 × -1 = 0, the calm value.
    animator->Evaluate(0.2f);  // half-way: a calm mouth
    face->LateUpdate();
    EXPECT_NEAR(mouth->localScale().y, FaceExpression::kCalmBend, 1e-5f);
    // Runs past the 0.2 seconds left of the fade, so the frown alone counts.
    animator->Evaluate(0.3f);
    face->LateUpdate();
    EXPECT_FLOAT_EQ(mouth->localScale().y, -1);
    EXPECT_FLOAT_EQ(mouth->localScale().x, 1);
}

}  // namespace
}  // namespace loomline
