// After a scene loads, Awake and OnEnable run component by component, sorted by execution order and
// then by hierarchy order, and every reference is already set when Awake runs.
#include <gtest/gtest.h>

#include "Fixture.h"
#include "Probes.h"
#include "platform/core/Scene.h"
#include "platform/data/AssetDatabase.h"
#include "platform/data/SceneLoader.h"

namespace loom::test {
namespace {

const std::vector<std::string> kWakeOrder = {
    "B.Awake(A)", "B.OnEnable",  // order -1 first, in hierarchy order
    "C.Awake(-)", "C.OnEnable",
    "A.Awake(C)", "A.OnEnable",  // then order 0: A refers forwards to C
    "C.Awake(B)", "C.OnEnable",
    "Spark.Awake(-)", "Spark.OnEnable",  // the instance wakes with the scene, not before
};

TEST(Lifecycle, WakesByExecutionOrderThenHierarchyWithReferencesSet) {
    AssetDatabase db(FixtureRoot());
    Wakes().clear();
    auto scene = SceneLoader::Load(db, "scenes/Wake.json");
    EXPECT_EQ(Wakes(), kWakeOrder);
}

TEST(Lifecycle, LoadingIntoARunningSceneWakesOnlyTheNewObjects) {
    AssetDatabase db(FixtureRoot());
    Scene scene("Game");
    scene.CreateGameObject("Existing")->AddComponent<WakeRecorder>();
    Wakes().clear();
    auto roots = SceneLoader::LoadInto(db, "scenes/Wake.json", scene);
    EXPECT_EQ(roots.size(), 3u);
    EXPECT_EQ(scene.roots().size(), 4u);
    EXPECT_EQ(Wakes(), kWakeOrder);  // the existing recorder does not wake again
}

}  // namespace
}  // namespace loom::test
