// The world round the track, in the real game scene: every built level gets scenery of its theme beside
// the track, out of the way of every track piece, trims on the edges of every piece she walks on, and hazards in a dark,
// greyed colour family that no yarn colour comes near, in every theme.
#include <gtest/gtest.h>

#include <vector>

#include "game/flow/LevelManager.h"
#include "game/player/PlayerController.h"
#include "game/presentation/LevelScenery.h"
#include "platform/core/GameObject.h"
#include "platform/core/LayerMask.h"
#include "platform/core/Transform.h"
#include "platform/math/Color.h"
#include "platform/render/Material.h"
#include "platform/render/MeshRenderer.h"
#include "tests/support/GameRun.h"

namespace loomline::testing {
namespace {

LevelScenery* FindScenery(loom::Scene& scene) {
    loom::GameObject* world = scene.Find("World");
    return world ? world->GetComponent<LevelScenery>() : nullptr;
}

TEST(World, EachLevelStandsItsThemesSceneryBesideTheTrackAndTrimsItsEdges) {
    GameRun run;
    for (int level = 0; level < 3; ++level) {
        // The level is built during the frames after a run ends; a few frames in, it stands.
        for (int f = 0; f < 30; ++f) run.Frame();
        LevelScenery* scenery = FindScenery(run.scene());
        ASSERT_NE(scenery, nullptr);
        ASSERT_NE(scenery->style(), nullptr) << "level " << level + 1 << " has no world";
        loom::Transform* holder = LevelManager::Instance->trLevelEnvironmentHolder.get();
        std::vector<loom::MeshRenderer*> renderers;
        holder->gameObject()->GetComponentsInChildren(renderers);
        // What she walks on, whatever its material: walk platforms, road stair steps, finish steps.
        const int stairLayer = loom::LayerMask::NameToLayer("StairClimb");
        std::vector<loom::Bounds> track;
        bool otherMaterial = false;
        for (loom::MeshRenderer* r : renderers) {
            const loom::Transform* parent = r->transform()->parent();
            const bool platform = parent && parent->gameObject()->CompareTag(PlayerController::onGroundTagName);
            if (!platform && r->gameObject()->layer() != stairLayer && !r->gameObject()->CompareTag(PlayerController::finishName)) continue;
            track.push_back(r->bounds());
            otherMaterial |= r->sharedMaterials.empty() || r->sharedMaterials[0] != scenery->trackMaterial;
            int trims = 0;
            for (int i = 0; i < r->transform()->childCount(); ++i)
                trims += r->transform()->GetChild(i)->gameObject()->name() == "Scenery";
            EXPECT_EQ(trims, 2) << "two edge trims on " << r->gameObject()->name() << " of level " << level + 1;
        }
        ASSERT_FALSE(track.empty());
        EXPECT_TRUE(otherMaterial) << "steps drawn in their own materials are track pieces too";
        int pieces = 0;
        for (loom::MeshRenderer* r : renderers) {
            if (r->gameObject()->name() != "Scenery" || r->transform()->parent() != holder) continue;
            ++pieces;
            for (const loom::Bounds& t : track) EXPECT_FALSE(r->bounds().Intersects(t)) << "scenery in the track's way";
        }
        EXPECT_GT(pieces, 3) << "level " << level + 1;
        ASSERT_TRUE(run.PlayRuns(static_cast<std::size_t>(level + 1)));
    }
}

TEST(World, HazardsAreInAColourFamilyNoYarnColourUses) {
    GameRun run;
    run.Frame();
    const LevelScenery* scenery = FindScenery(run.scene());
    ASSERT_NE(scenery, nullptr);
    ASSERT_FALSE(scenery->styles.empty());
    const auto& yarn = LevelManager::Instance->clothColors;
    ASSERT_FALSE(yarn.empty());
    for (const SceneryStyle& style : scenery->styles) {
        float h, s, v;
        loom::Color::RGBToHSV(style.hazard, h, s, v);
        EXPECT_LT(s, 0.35f) << "a hazard colour is greyed";
        EXPECT_LT(v, 0.45f) << "and dark";
        for (loom::Color32 y : yarn) {
            loom::Color::RGBToHSV(y, h, s, v);
            EXPECT_TRUE(s > 0.5f && v > 0.5f) << "a yarn colour is bright and saturated, far from every hazard";
        }
    }
}

}  // namespace
}  // namespace loomline::testing
