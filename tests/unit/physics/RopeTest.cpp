// Rope: falls and lies on what is below it, follows its pinned end, draws its points through its line
// and takes the colour the game asks for through the renderer's property block.
#include <vector>

#include "platform/core/GameObject.h"
#include "platform/physics/Rope.h"
#include "platform/render/LineRenderer.h"
#include "platform/render/MaterialPropertyBlock.h"
#include "tests/unit/physics/PhysicsFixture.h"

namespace loom::test {
namespace {

// Steps a rope through the engine and compares its simulated points with the platform, its own
// transform and what its line draws. Yarn lays out a level rope two units long around a position,
// and each test sets pins, colliders or colours on it before running time. DrawnColor reads the
// colour back from the line, so a colour held only in the rope's fields does not pass.
class Ropes : public PhysicsFixture {
protected:
    Rope* Yarn(Vector3 position) {
        auto* rope = Make("Yarn", position)->AddComponent<Rope>();
        rope->startPoint = {-1, 0, 0};
        rope->endPoint = {1, 0, 0};
        return rope;
    }
    static Color DrawnColor(const Rope& rope) {
        MaterialPropertyBlock block;
        rope.GetComponent<LineRenderer>()->GetPropertyBlock(block);
        return block.GetColor("_Color");
    }
};

TEST_F(Ropes, ColouredOnRequest) {
    Rope* rope = Yarn({0, 1, 0});
    ASSERT_NE(rope->GetComponent<LineRenderer>(), nullptr) << "a rope brings its own line";
    const Color yarn(0.9f, 0.2f, 0.4f, 1.0f);
    rope->SetColor(yarn);
    EXPECT_TRUE(rope->useColorOverride);
    EXPECT_EQ(DrawnColor(*rope), yarn);

    // Written straight to the field, so it reaches the line by way of a step and not through
    // SetColor; the override is still switched on from above.
    rope->overrideColor = Color::cyan();
    RunSeconds(0.05f);
    EXPECT_EQ(DrawnColor(*rope), Color::cyan()) << "a changed field shows at the next step";
}

TEST_F(Ropes, FallsAndLiesOnAPlatformInOnePiece) {
    Box("Platform", {0, -0.5f, 0}, {10, 1, 10});
    Rope* rope = Yarn({0, 1.5f, 0});
    RunSeconds(3);
    // Stops here on a wrong count, because point 8, the middle of 0 to 16, is read below.
    ASSERT_EQ(rope->points().size(), 17u);
    for (Vector3 p : rope->points()) {
        EXPECT_GT(p.y, -0.02f);
        EXPECT_LT(p.y, 0.15f);
    }
    EXPECT_NEAR(rope->currentLength(), 2.0f, 0.2f);

    const LineRenderer* line = rope->GetComponent<LineRenderer>();
    ASSERT_EQ(line->positionCount(), 17);
    EXPECT_EQ(line->GetPosition(8), rope->points()[8]);
}

TEST_F(Ropes, PassesThroughTheCollidersOfItsOwnObject) {
    // A yarn piece carries a box for the character's contact; the rope inside it falls to the platform.
    Box("Platform", {0, -0.5f, 0}, {10, 1, 10});
    Rope* rope = Yarn({0, 1.5f, 0});
    // The box spans y 1.25 to 1.75 around the rope, so a rope held by it would stay far above the
    // 0.15 limit.
    rope->gameObject()->AddComponent<BoxCollider>()->size = {3, 0.5f, 0.5f};
    RunSeconds(3);
    for (Vector3 p : rope->points()) EXPECT_LT(p.y, 0.15f);
}

TEST_F(Ropes, PinnedEndFollowsTheTransform) {
    Rope* rope = Yarn({0, 3, 0});
    rope->pinStart = true;
    RunSeconds(1);
    EXPECT_NEAR(rope->points().front().y, 3.0f, 1e-4f);
    EXPECT_LT(rope->points().back().y, 1.5f) << "the free end hangs";
    rope->transform()->setPosition({4, 3, 0});
    RunSeconds(0.1f);
    // The endpoints are offsets from the object: x 4 plus the start's -1 gives 3.
    EXPECT_NEAR(rope->points().front().x, 3.0f, 1e-4f);
}


TEST_F(Ropes, LeavesTheWorldOnceItsObjectIsBeingDestroyed) {
    Box("Platform", {0, -0.5f, 0}, {10, 1, 10});
    Rope* rope = Yarn({0, 1.5f, 0});
    RunSeconds(0.2f);
    const std::vector<Vector3> before = rope->GetComponent<LineRenderer>()->positions;
    ASSERT_FALSE(rope->points().empty());

    scene.Destroy(rope->gameObject());
    // Steps the world alone, without an engine frame, so the object marked for destruction can
    // still be read below.
    world.Step(Time::fixedDeltaTime());
    EXPECT_TRUE(rope->points().empty());
    EXPECT_EQ(rope->GetComponent<LineRenderer>()->positions, before) << "drawn where it was until it goes";
    RunSeconds(0.1f);
}

// Put to sleep and woken elsewhere as a pool reuses it: straight between its ends where its object now is,
// at rest, and as long as its ends are apart now.
TEST_F(Ropes, WakesStraightWhereItsObjectNowIs) {
    Rope* rope = Yarn({0, 1, 0});
    rope->pinStart = true;
    RunSeconds(1);
    rope->gameObject()->SetActive(false);
    rope->transform()->setPosition({5, 6, 0});
    rope->transform()->setLocalScale({2, 1, 1});
    rope->gameObject()->SetActive(true);
    world.Step(Time::fixedDeltaTime());
    const std::vector<Vector3>& p = rope->points();
    ASSERT_GE(p.size(), 2u);
    EXPECT_LT(Vector3::Distance(p.front(), {3, 6, 0}), 0.01f);
    EXPECT_LT(Vector3::Distance(p.back(), {7, 6, 0}), 0.05f);
    for (const Vector3& q : p) EXPECT_NEAR(q.y, 6, 0.05f);
    RunSeconds(2);
    EXPECT_LT(rope->points().back().y, 5.5f) << "swings down from its pinned end";
    EXPECT_NEAR(rope->currentLength(), 4, 0.4f) << "four units long, as its ends are apart now";
}

}  // namespace
}  // namespace loom::test
