// The character's animation through a whole run of the real game scene: she idles until the first
// touch, walks, glides down the drops, and celebrates on the podium, where the spectators get up and
// cheer within a second of her arrival. In the air the pose tells the truth: the glide only while the
// finger is held, the fall once it has been up longer than the cross-fade; on the ground the walk keeps
// pace with her forward speed.
#include <algorithm>
#include <cmath>
#include <string>
#include <vector>

#include <gtest/gtest.h>

#include "game/level/SideCharacterAnimator.h"
#include "game/player/PlayerController.h"
#include "game/presentation/AnimController.h"
#include "game/presentation/CharacterAnimator.h"
#include "platform/animation/Animator.h"
#include "platform/core/GameObject.h"
#include "tests/support/GameRun.h"
#include "tests/support/CaseNames.h"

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

// A careful and a careless bot: one holds the finger down every drop, the other lets go on some.
class AirbornePoses : public ::testing::TestWithParam<float> {};

TEST_P(AirbornePoses, GlideOnlyWithTheFingerHeldAndFallOtherwise) {
    constexpr int kFadeFrames = 20;  // the 0.3 s cross-fade between the two, and a frame to spare
    GameRun game(GetParam());
    int gliding = 0, falling = 0, wrongGlides = 0, wrongFalls = 0, walking = 0, offPace = 0;
    int sinceGlide = 0, sinceNoGlide = 0;  // frames since she last glided, since she last did not
    for (int f = 0; f < 60 * 60 * 4 && game.runs.size() < 3; ++f) {
        game.Frame();
        const AnimController* anim = AnimController::Instance;
        const PlayerController* player = PlayerController::Instance;
        const loom::Animator* a = anim ? anim->animator.get() : nullptr;
        if (!a || !player) continue;
        const bool glides = player->IsGliding();
        sinceGlide = glides ? 0 : sinceGlide + 1;
        sinceNoGlide = glides ? sinceNoGlide + 1 : 0;
        if (a->IsInTransition() || !player->isPlayerFalling) {
            if (a->IsInState(CharacterAnimator::Walk)) {
                ++walking;
                if (std::abs(a->stateSpeed(CharacterAnimator::Walk) * AnimController::kWalkClipGroundSpeed - player->forwardSpeed) > 1e-3f) ++offPace;
            }
            continue;
        }
        if (a->IsInState("Glide")) {
            ++gliding;
            if (sinceGlide > kFadeFrames) ++wrongGlides;
        } else if (a->IsInState("Fall")) {
            ++falling;
            if (sinceNoGlide > kFadeFrames) ++wrongFalls;
        }
    }
    ASSERT_EQ(game.runs.size(), 3u);
    EXPECT_GT(gliding, 0);
    EXPECT_GT(walking, 0);
    EXPECT_EQ(wrongGlides, 0) << "glide pose with the finger up, of " << gliding << " gliding frames";
    EXPECT_EQ(wrongFalls, 0) << "fall pose while gliding, of " << falling << " falling frames";
    EXPECT_EQ(offPace, 0) << "walk off her pace, of " << walking << " walking frames";
}

INSTANTIATE_TEST_SUITE_P(Bots, AirbornePoses, ::testing::Values(1.0f, 0.3f),
                         loomline::testing::NamedBy([](float skill) { return "skill_" + loomline::testing::CaseNumber(skill); }));

}  // namespace
}  // namespace loomline::testing
