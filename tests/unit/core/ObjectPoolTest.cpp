// ObjectPool: a shelf filled one clone a frame, clones taken back in their template's poses and reused,
// a take with nothing waiting that grows the shelf, and clones given back before their holder is cleared.
#include <gtest/gtest.h>

#include "platform/core/Engine.h"
#include "platform/core/GameObject.h"
#include "platform/core/ObjectPool.h"
#include "platform/core/Scene.h"
#include "platform/core/Time.h"

namespace loom {
namespace {

class Pool : public ::testing::Test {
protected:
    Pool() {
        Time::Reset();
        Scene::SetActive(&scene);
        piece = templates.CreateGameObject("Piece");
        piece->transform()->setLocalPosition({1, 2, 3});
        templates.CreateGameObject("Tail", piece->transform())->transform()->setLocalPosition({0, 0, -1});
        pool = scene.CreateGameObject("Pool")->AddComponent<ObjectPool>();
        holder = scene.CreateGameObject("Holder")->transform();
    }
    ~Pool() override { Scene::SetActive(nullptr); }
    void Frame() { engine.RunFrame(1.0 / 60); }

    Scene templates{"Templates"};
    Scene scene;
    Engine engine{scene};
    GameObject* piece = nullptr;
    ObjectPool* pool = nullptr;
    Transform* holder = nullptr;
};

TEST_F(Pool, FillsTheShelfOneCloneAFrameAndReusesWhatIsGivenBack) {
    pool->Reserve(*piece, 3);
    const std::size_t objects = scene.objectCount();
    for (int frame = 1; frame <= 3; ++frame) {
        Frame();
        EXPECT_EQ(scene.objectCount(), objects + 2 * static_cast<std::size_t>(frame)) << "one piece (two objects) a frame";
    }
    for (int frame = 0; frame < 4; ++frame) Frame();
    EXPECT_EQ(scene.objectCount(), objects + 6);
    EXPECT_EQ(pool->waiting(*piece), 3);

    GameObject* taken = pool->Take(*piece, {5, 0, 0}, Quaternion::identity(), holder);
    EXPECT_TRUE(taken->activeInHierarchy());
    EXPECT_EQ(taken->transform()->parent(), holder);
    EXPECT_EQ(taken->transform()->position(), Vector3(5, 0, 0));
    taken->transform()->GetChild(0)->setLocalPosition({9, 9, 9});  // a taker moves a child
    pool->Give(taken);
    EXPECT_FALSE(taken->activeSelf());
    EXPECT_EQ(holder->childCount(), 0);

    // The shelf hands clones out in turn; each comes back in its template's local poses.
    for (int i = 0; i < 3; ++i) pool->Take(*piece, holder);
    EXPECT_EQ(pool->waiting(*piece), 0);
    EXPECT_EQ(pool->misses(), 0);
    EXPECT_EQ(scene.objectCount(), objects + 6) << "no clone made";
    for (Transform* t : holder->children()) {
        EXPECT_EQ(t->localPosition(), Vector3(1, 2, 3));
        EXPECT_EQ(t->GetChild(0)->localPosition(), Vector3(0, 0, -1));
    }
}

TEST_F(Pool, ATakeWithNothingWaitingClonesAtOnceAndTheShelfKeepsOneMore) {
    GameObject* first = pool->Take(*piece, holder);
    ASSERT_NE(first, nullptr);
    EXPECT_TRUE(first->activeInHierarchy());
    EXPECT_EQ(pool->misses(), 1);
    for (int frame = 0; frame < 5; ++frame) Frame();
    EXPECT_EQ(pool->out(*piece), 1);
    EXPECT_EQ(pool->waiting(*piece), 1) << "ready for the next throw";
    pool->Take(*piece, holder);
    EXPECT_EQ(pool->misses(), 1);
}

TEST_F(Pool, ClonesGivenBackOutliveTheirHolderAndDestroyedOnesAreForgotten) {
    pool->Reserve(*piece, 2);
    for (int frame = 0; frame < 5; ++frame) Frame();
    GameObject* kept = pool->Take(*piece, holder);
    GameObject* lost = pool->Take(*piece, holder);
    Destroy(lost);
    Frame();
    EXPECT_EQ(pool->out(*piece), 1);

    // A level cleared as the game clears it: every clone given back, then the holder's children destroyed.
    GameObject* other = scene.CreateGameObject("Other", holder);
    pool->GiveAll();
    for (Transform* child : holder->children()) Destroy(child->gameObject());
    Ref<GameObject> keptRef = kept, otherRef = other;
    Frame();
    EXPECT_TRUE(keptRef);
    EXPECT_FALSE(otherRef);
    EXPECT_EQ(pool->Take(*piece, holder), kept);
}

}  // namespace
}  // namespace loom
