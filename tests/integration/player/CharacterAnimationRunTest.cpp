// The character's animation through a whole run of the real game scene: she idles until the first
// touch, walks, glides down the drops, and celebrates on the podium, where the spectators get up and
// cheer within a second of her arrival.
#include <algorithm>
#include <string>
#include <vector>

#include <gtest/gtest.h>

#include "game/level/SideCharacterAnimator.h"
#include "game/presentation/AnimController.h"
#include "platform/animation/Animator.h"
#include "platform/core/GameObject.h"
#include "tests/support/GameRun.h"

namespace loomline::testing {
namespace {

std::vector<loom::Animator*> Spectators(loom::Scene& scene) {
    std::vector<loom::Animator*> all;
    for (loom::Animator* a : loom::Animator::All())
        if (a->scene() == &scene && a->gameObject()->GetComponentInParent<SideCharacterAnimator>()) all.push_back(a);
    return all;
}

bool Contains(const std::vector<std::string>& states, const char* s) {
    return std::find(states.begin(), states.end(), s) != states.end();
}

TEST(CharacterAnimationRunTest, AWinningRunWalksGlidesAndCelebratesWhileTheCrowdCheers) {
    GameRun game(1.0f);
    std::vector<std::string> states;  // the character's states in order, each once per visit
    for (int f = 0; f < 60 * 120 && game.runs.empty(); ++f) {
        game.Frame();
        const AnimController* anim = AnimController::Instance;
        const loom::Animator* a = anim ? anim->animator.get() : nullptr;
        if (!a) continue;
        const std::string s(a->currentStateName());
        if (states.empty() || states.back() != s) states.push_back(s);
    }
    ASSERT_EQ(game.runs.size(), 1u);
    ASSERT_TRUE(game.runs[0].won);
    ASSERT_EQ(game.runs[0].multiplier, 10) << "the run should reach the podium";
    ASSERT_FALSE(states.empty());
    EXPECT_EQ(states.front(), "Idle");
    EXPECT_TRUE(Contains(states, "Walk"));
    EXPECT_TRUE(Contains(states, "Glide") || Contains(states, "Fall"));
    EXPECT_FALSE(Contains(states, "Fail"));

    const std::vector<loom::Animator*> crowd = Spectators(game.scene());
    ASSERT_EQ(crowd.size(), 4u);
    for (int f = 0; f < 75; ++f) game.Frame();  // a second and a quarter on the podium
    EXPECT_EQ(AnimController::Instance->animator->currentStateName(), "Celebrate");
    for (loom::Animator* a : crowd) EXPECT_TRUE(a->IsInState("Cheer") || a->nextStateName() == "Cheer");
}

}  // namespace
}  // namespace loomline::testing
