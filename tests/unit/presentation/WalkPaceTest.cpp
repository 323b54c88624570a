// The walk keeps her feet on the ground: the shipped character walks its shipped walk clip at the pace
// the animation controller gives it for a forward speed, and the sole of whichever foot is lower (the
// planted one) stays where it was put down, on flat ground (2 units per second) and up the road stairs
// (12). At any other pace the foot slides by the gap between the two speeds.
#include <gtest/gtest.h>

#include <cmath>

#include "game/presentation/AnimController.h"
#include "game/presentation/CharacterAnimator.h"
#include "platform/animation/Animator.h"
#include "platform/core/Scene.h"
#include "platform/core/Transform.h"
#include "platform/data/AssetDatabase.h"
#include "tests/support/CaseNames.h"

namespace loomline {
namespace {

// The shoe's sole below the knee joint, in the lower leg's own space (the shoe box of the body mesh).
const loom::Vector3 kSole{0, -0.535f, 0.05f};

struct Walker {
    loom::AssetDatabase db{std::filesystem::path(LOOM_SOURCE_DIR) / "assets"};
    loom::Scene scene{"Walk"};
    loom::GameObject* character = scene.Instantiate(*db.LoadTemplate("prefabs/player/Character.json"));
    loom::Transform* model = character->transform()->Find("Model");
    loom::Animator* animator = model->gameObject()->GetComponent<loom::Animator>();
    loom::Transform* feet[2] = {model->Find("Hips/UpperLegL/LowerLegL"), model->Find("Hips/UpperLegR/LowerLegR")};

    loom::Vector3 Sole(int i) const { return feet[i]->TransformPoint(kSole); }
    int Planted() const { return Sole(0).y < Sole(1).y ? 0 : 1; }

    // Walks `seconds` at `speed` with the walk played at `pace`; the planted sole's mean slip along the
    // track as a share of the speed (0: it stays put; 1: it moves with her).
    float Slip(float speed, float pace, float seconds) {
        constexpr float dt = 1.0f / 60.0f;
        animator->SetBool(CharacterAnimator::IsWalking, true);  // or the walk settles to the idle
        animator->Play(CharacterAnimator::Walk);
        animator->SetStateSpeed(CharacterAnimator::Walk, pace);
        animator->Evaluate(0);
        float slip = 0;
        int steps = 0;
        for (float t = 0; t < seconds; t += dt) {
            const int foot = Planted();
            const float before = Sole(foot).z;
            const loom::Vector3 p = character->transform()->position();
            character->transform()->setPosition({p.x, p.y, p.z + speed * dt});
            animator->Evaluate(dt);
            if (Planted() != foot) continue;  // the feet change over: neither is planted throughout
            slip += std::abs(Sole(foot).z - before);
            ++steps;
        }
        return steps ? slip / (static_cast<float>(steps) * speed * dt) : 1.0f;
    }
};

struct Pace {
    const char* where;
    float speed;
};

class WalkPace : public ::testing::TestWithParam<Pace> {};

TEST_P(WalkPace, KeepsThePlantedFootStill) {
    Walker w;
    ASSERT_TRUE(w.animator && w.feet[0] && w.feet[1]);
    const float speed = GetParam().speed;
    const float pace = speed / AnimController::kWalkClipGroundSpeed;
    EXPECT_LT(w.Slip(speed, pace, 2.0f), 0.1f) << GetParam().where;
    EXPECT_GT(w.Slip(speed, pace / 2, 2.0f), 0.3f) << GetParam().where << ": at half the pace the foot slides";
}

INSTANTIATE_TEST_SUITE_P(Table, WalkPace, ::testing::Values(Pace{"flat ground", 2}, Pace{"road stairs", 12}),
                         loomline::testing::NamedBy([](const Pace& p) { return p.where; }));

}  // namespace
}  // namespace loomline
