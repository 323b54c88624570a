// The global generator's ranges and determinism, and transform hierarchy maths.
#include <gtest/gtest.h>

#include <functional>
#include <set>

#include "platform/core/LayerMask.h"
#include "platform/core/Random.h"
#include "platform/core/Scene.h"

namespace loom {
namespace {

// Checks the static random generator, the pose and parent rules of Transform, and the layer name
// table. The random tests seed the generator first, so their draws repeat from run to run. The
// transform tests build small trees in a scene of their own, change one link or pose and read the
// result from a descendant, so that a change which fails to travel down the tree shows up.
TEST(Random, IntegerDrawsStayInHalfOpenRange) {
    Random::InitState(12345);
    std::set<int> seen;
    // With seven possible values, 5000 draws make a missing one practically impossible for an even
    // generator.
    for (int i = 0; i < 5000; ++i) {
        int v = Random::Range(-3, 4);
        ASSERT_GE(v, -3);
        ASSERT_LT(v, 4);
        seen.insert(v);
    }
    EXPECT_EQ(seen.size(), 7u) << "every value of [-3, 4) comes up";
    // An empty integer range gives back its lower bound.
    EXPECT_EQ(Random::Range(5, 5), 5);
}

TEST(Random, FloatDrawsIncludeBothEnds) {
    Random::InitState(7);
    // Each starts at the opposite end, so the draws pull them outwards.
    float lo = 1, hi = 0;
    // About 20 of 200000 even draws fall within 0.0001 of either end, enough for the two limits
    // checked after the loop.
    for (int i = 0; i < 200000; ++i) {
        float v = Random::value();
        ASSERT_GE(v, 0.0f);
        ASSERT_LE(v, 1.0f);
        lo = std::min(lo, v);
        hi = std::max(hi, v);
    }
    EXPECT_LT(lo, 1e-4f);
    EXPECT_GT(hi, 1 - 1e-4f);
    float r = Random::Range(2.0f, 3.0f);
    EXPECT_GE(r, 2.0f);
    EXPECT_LE(r, 3.0f);
}

TEST(Random, SameSeedSameSequenceAndSeedIsReported) {
    Random::InitState(987654);
    EXPECT_EQ(Random::seed(), 987654);
    int a[5];
    for (int& x : a) x = Random::Range(0, 1000000);
    Random::InitState(987654);
    for (int x : a) EXPECT_EQ(Random::Range(0, 1000000), x);
    Random::InitState(987655);
    int same = 0;
    for (int x : a) same += Random::Range(0, 1000000) == x;
    // One chance match in five is tolerated; two would suggest that neighbouring seeds give
    // related sequences.
    EXPECT_LT(same, 2);
}

TEST(Transform, WorldPoseFollowsParentAndSetParentKeepsWorld) {
    Scene scene;
    GameObject* parent = scene.CreateGameObject("Parent");
    parent->transform()->setPosition({0, 0, 10});
    parent->transform()->setRotation(Quaternion::Euler(0, 90, 0));
    parent->transform()->setLocalScale({2, 2, 2});
    GameObject* child = scene.CreateGameObject("Child", parent->transform());
    child->transform()->setLocalPosition({0, 0, 1});  // 2 units ahead of the parent, which faces +x
    // The local offset 1 on z is doubled by the parent's scale, turned onto +x by the 90 degrees
    // about y, then added to (0, 0, 10), which gives (2, 0, 10).
    Vector3 p = child->transform()->position();
    EXPECT_NEAR(p.x, 2, 1e-5);
    EXPECT_NEAR(p.z, 10, 1e-5);

    GameObject* other = scene.CreateGameObject("Other");
    other->transform()->setPosition({5, 0, 0});
    // Passing true keeps the world pose and recomputes the local one: world x 2 under a parent at
    // x 5 becomes local x -3.
    child->transform()->SetParent(other->transform(), true);
    Vector3 q = child->transform()->position();
    EXPECT_NEAR(q.x, 2, 1e-4);
    EXPECT_NEAR(q.z, 10, 1e-4);
    EXPECT_NEAR(child->transform()->localPosition().x, -3, 1e-4);

    // Passing false keeps the local values instead, so the child's world pose changes with its new
    // parent.
    child->transform()->SetParent(parent->transform(), false);
    EXPECT_NEAR(child->transform()->localPosition().x, -3, 1e-4) << "local values kept";
    EXPECT_EQ(parent->transform()->GetChild(0), child->transform());
    EXPECT_EQ(scene.Find("Parent/Child"), child);
    EXPECT_EQ(parent->transform()->Find("Child"), child->transform());
}

TEST(Transform, ParentChangesReachDeepChildren) {
    Scene scene;
    GameObject* a = scene.CreateGameObject("A");
    GameObject* b = scene.CreateGameObject("B", a->transform());
    GameObject* c = scene.CreateGameObject("C", b->transform());
    c->transform()->setLocalPosition({1, 0, 0});
    // Reading the pose before the changes matters: a stale result kept from this read would fail
    // the checks that follow.
    EXPECT_EQ(c->transform()->position(), Vector3(1, 0, 0));
    a->transform()->setPosition({0, 5, 0});
    EXPECT_EQ(c->transform()->position(), Vector3(1, 5, 0));
    b->transform()->setLocalPosition({0, 0, 2});
    EXPECT_EQ(c->transform()->position(), Vector3(1, 5, 2));
}

// The change count tells a mirror of the pose (the physics world) whether to look again: it moves for
// every change at or above the transform between two reads, once, and never for a read.
TEST(Transform, ChangeCountMovesForChangesAboveAndNotForReads) {
    Scene scene;
    Transform* a = scene.CreateGameObject("A")->transform();
    Transform* b = scene.CreateGameObject("B", a)->transform();
    Transform* c = scene.CreateGameObject("C", b)->transform();
    Transform* other = scene.CreateGameObject("Other")->transform();
    struct Case {
        const char* what;
        std::function<void()> change;
        bool moves;
    };
    // The cases share one tree and run in this order. The last two expect no movement because
    // re-parenting has already taken c out from under b and a, so they must stay after it.
    const Case cases[] = {
        {"reading the world pose", [&] { (void)c->position(); (void)c->localToWorldMatrix(); }, false},
        {"moving the root", [&] { a->setPosition({0, 1, 0}); }, true},
        {"turning the middle", [&] { b->setLocalRotation(Quaternion::Euler(0, 30, 0)); }, true},
        {"scaling itself", [&] { c->setLocalScale({2, 2, 2}); }, true},
        {"two changes above before a read", [&] { a->setPosition({0, 2, 0}); b->setLocalPosition({1, 0, 0}); }, true},
        {"re-parenting", [&] { c->SetParent(other, true); }, true},
        {"moving a former parent", [&] { b->setLocalPosition({4, 0, 0}); }, false},
        {"moving a sibling tree", [&] { a->setPosition({0, 9, 0}); }, false},
    };
    for (const Case& k : cases) {
        (void)c->localToWorldMatrix();
        // The read just before this settles whatever the previous case left pending, so any
        // difference comes from this case's change alone.
        const uint32_t before = c->changeCount();
        k.change();
        (void)c->localToWorldMatrix();
        EXPECT_EQ(c->changeCount() != before, k.moves) << k.what;
        if (k.moves) {
            EXPECT_EQ(c->changeCount(), before + 1) << k.what << ": counted once until the next read";
        }
    }
}

TEST(Transform, CannotParentUnderOwnDescendant) {
    Scene scene;
    GameObject* a = scene.CreateGameObject("A");
    GameObject* b = scene.CreateGameObject("B", a->transform());
    // B already sits below A, so this would close a loop; the request is refused and both parent
    // links stay as they were.
    a->transform()->SetParent(b->transform());
    EXPECT_EQ(a->transform()->parent(), nullptr);
    EXPECT_EQ(b->transform()->parent(), a->transform());
}

TEST(LayerMask, NamesAndMasks) {
    // Layer names are static and outlive a test, so start from the defaults.
    LayerMask::ResetToDefaults();
    LayerMask::Define(8, "StairClimb");
    EXPECT_EQ(LayerMask::NameToLayer("StairClimb"), 8);
    EXPECT_EQ(LayerMask::NameToLayer("Nope"), -1);
    // Layers 0 and 8 give bits 1 and 256, a mask of 257.
    EXPECT_EQ(LayerMask::GetMask({"Default", "StairClimb"}), (1u << 0) | (1u << 8));
    EXPECT_EQ(LayerMask::LayerToName(8), "StairClimb");
}

}  // namespace
}  // namespace loom
