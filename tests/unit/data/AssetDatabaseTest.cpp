// The asset database: each file once, the same object every time, typed kinds from other modules,
// layer names from the settings, and asset paths that stay inside the assets folder.
#include <gtest/gtest.h>

#include <cstdlib>

#include "Fixture.h"
#include "Probes.h"
#include "platform/core/LayerMask.h"
#include "platform/core/Scene.h"
#include "platform/data/AssetDatabase.h"
#include "platform/data/DataError.h"

namespace loom::test {
namespace {

TEST(AssetDatabase, LoadsEachFileOnceAndHandsOutTheSameObject) {
    AssetDatabase db(FixtureRoot());
    GameObject* gate = db.LoadTemplate("prefabs/Gate.json");
    EXPECT_EQ(db.LoadTemplate("prefabs/Gate.json"), gate);
    EXPECT_EQ(db.LoadTemplate("prefabs/./Gate.json"), gate);  // the same file under another spelling
    EXPECT_EQ(gate->scene(), &db.templates());
    EXPECT_NE(Scene::Active(), &db.templates());
    const JsonValue& warm = db.LoadJson("palettes/Warm.json");
    EXPECT_EQ(&db.LoadJson("palettes/Warm.json"), &warm);
    // Typed kinds: the Gate already loaded the palette through its field, so it is not read again.
    int loads = Palette::loads;
    Palette* palette = db.Load<Palette>("palettes/Warm.json");
    EXPECT_EQ(palette, gate->GetComponent<DataProbe>()->palette);
    EXPECT_EQ(db.Load<Palette>("palettes/Warm.json"), palette);
    EXPECT_EQ(Palette::loads, loads);
    ASSERT_EQ(palette->colors.size(), 2u);
    EXPECT_EQ(palette->colors[1], Color32(0xFF, 0xCC, 0x00, 0xFF));
}

TEST(AssetDatabase, ATemplateMayReferToItselfAsAnAsset) {
    AssetDatabase db(FixtureRoot());
    GameObject* spawner = db.LoadTemplate("prefabs/SelfSpawner.json");
    EXPECT_EQ(spawner->GetComponent<DataProbe>()->spawn.get(), spawner);
    Scene scene("Game");
    GameObject* clone = scene.Instantiate(*spawner);
    EXPECT_EQ(clone->GetComponent<DataProbe>()->spawn.get(), clone);  // into the template: follows the clone
}

TEST(AssetDatabase, NamesLayersFromTheSettings) {
    LayerMask::ResetToDefaults();
    AssetDatabase db(FixtureRoot());
    EXPECT_EQ(LayerMask::NameToLayer("StairClimb"), 8);
    EXPECT_EQ(LayerMask::NameToLayer("Probe"), 9);
    EXPECT_EQ(LayerMask::NameToLayer("Default"), 0);
}

TEST(AssetDatabase, TheGameSettingsNameTheStairLayer) {
    LayerMask::ResetToDefaults();
    AssetDatabase db(std::filesystem::path(LOOM_SOURCE_DIR) / "assets");
    EXPECT_EQ(LayerMask::NameToLayer("StairClimb"), 8);
}

TEST(AssetDatabase, TheMainFolderComesFromTheEnvironmentFirst) {
    ::setenv("LOOM_ASSETS", "/srv/loomline/assets", 1);
    EXPECT_EQ(AssetDatabase::DefaultRoot(), std::filesystem::path("/srv/loomline/assets"));
    ::unsetenv("LOOM_ASSETS");
    // Without it, the game's folder: from the working folder when it is there, else found above the
    // program (the test program sits in the build folder inside the repository).
    std::filesystem::path found = AssetDatabase::DefaultRoot();
    EXPECT_TRUE(std::filesystem::is_regular_file(found / "settings/Layers.json")) << found;
}

TEST(AssetDatabase, NormalisesPathsAndRefusesOnesThatLeaveTheFolder) {
    AssetDatabase db(FixtureRoot());
    EXPECT_EQ(db.CheckPath("prefabs//./Gate.json"), "prefabs/Gate.json");
    for (const char* bad : {"../secret.json", "prefabs/../../x.json", "/etc/passwd", "C:/x.json"}) {
        SCOPED_TRACE(bad);
        try {
            db.CheckPath(bad);
            ADD_FAILURE() << "accepted";
        } catch (const DataError& e) {
            EXPECT_EQ(e.what(), std::string(bad) + ": asset path escapes the assets folder");
        }
    }
}

TEST(AssetDatabase, AFailedTemplateLeavesNothingBehindAndFailsTheSameWayAgain) {
    AssetDatabase db(FixtureRoot());
    std::size_t before = db.templates().objectCount();
    std::string first, second;
    try { db.LoadTemplate("prefabs/BadSpeed.json"); } catch (const DataError& e) { first = e.what(); }
    EXPECT_EQ(db.templates().objectCount(), before);
    try { db.LoadTemplate("prefabs/BadSpeed.json"); } catch (const DataError& e) { second = e.what(); }
    EXPECT_FALSE(first.empty());
    EXPECT_EQ(first, second);
}

}  // namespace
}  // namespace loom::test
