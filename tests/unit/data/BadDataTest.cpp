// Bad data files: each gives one DataError naming the file, the JSON pointer of the offending value and
// what was expected; never a crash, never a default put in its place. A failed scene leaves nothing
// that wakes.
#include <gtest/gtest.h>

#include "Fixture.h"
#include "Probes.h"
#include "platform/core/Scene.h"
#include "platform/data/AssetDatabase.h"
#include "platform/data/DataError.h"
#include "platform/data/SceneLoader.h"

namespace loom::test {
namespace {

// Broken scene texts go to SceneLoader::LoadText, and the whole message of the DataError it throws
// is compared with the one expected. Each row of the table holds a name, a scene text and its
// message, and one parameterised test runs once for each row. A null text stands for the deeply
// nested scene that is generated by code, and a message starting with "@/" is expanded before the
// comparison. After the failure the test also checks that nothing woke and that the scene can be
// emptied.
struct BadCase {
    const char* name;
    const char* scene;     // the text of "Bad.json"
    std::string expected;  // the whole message; "@/" stands for the fixture folder
};

std::string Expand(std::string s) {
    // Comparing rfind at position 0 with 0 asks whether the text starts with "@/"; one further in
    // is left alone. The whole rest of the message goes through FixtureName, not only the path:
    // "@/prefabs/LoopB.json: /children/0/template: ..." loses its first two characters and is
    // passed on from "prefabs" to the end.
    if (s.rfind("@/", 0) == 0) s = FixtureName(s.substr(2));
    return s;
}

// 102 levels of children, written out by code rather than by hand; the 101st level is refused.
std::string DeepScene() {
    // Each round opens an object and its children array, and the second loop closes as many, so
    // the text is valid JSON and its depth is the only thing wrong. The first object is the root,
    // which puts the innermost "{}" 102 levels of children below it.
    std::string s = R"({"objects": [)";
    for (int i = 0; i < 102; ++i) s += R"({"children": [)";
    s += "{}";
    for (int i = 0; i < 102; ++i) s += "]}";
    return s + "]}";
}

// Points at the first object refused: the root and then 101 steps down, since 100 levels of
// children are accepted. The limit, this count and the loops in DeepScene have to change together.
std::string DeepPointer() {
    std::string p = "/objects/0";
    for (int i = 0; i < 101; ++i) p += "/children/0";
    return p;
}

const BadCase kCases[] = {
    {"MalformedJson", "{\"objects\": [\n  {\"name\": \"A\",}\n]}",
     "Bad.json: line 2, column 16: malformed JSON: syntax error while parsing object key - unexpected '}'; expected string literal"},
    {"NotAScene", "[1, 2]", "Bad.json: expected a scene {\"name\": \"Game\", \"objects\": [...]}, got an array of 2"},
    {"UnknownKey", R"({"objects": [{"name": "A", "positon": [0, 0, 1]}]})",
     "Bad.json: /objects/0/positon: unknown key in an object entry; expected one of: name, tag, layer, active, "
     "position, rotation, scale, components, children"},
    {"UnknownComponentType", R"({"objects": [{"name": "A", "components": [{"type": "Nope"}]}]})",
     "Bad.json: /objects/0/components/0/type: unknown component type \"Nope\""},
    {"AbstractComponentType", R"({"objects": [{"components": [{"type": "DataShape"}]}]})",
     "Bad.json: /objects/0/components/0/type: DataShape is abstract and cannot be added"},
    {"UnknownField", R"({"objects": [{"components": [{"type": "DataBall", "bounds": 1}]}]})",
     "Bad.json: /objects/0/components/0/bounds: unknown field of DataBall; its fields are: radius, bounce"},
    {"UnknownFieldWhoseNameSpellsANewline", R"({"objects": [{"components": [{"type": "DataBall", "bo\nunds": 1}]}]})",
     "Bad.json: /objects/0/components/0/bo\\nunds: unknown field of DataBall; its fields are: radius, bounce"},
    {"WrongType", R"({"objects": [{"name": "A", "children": [{}, {}, {"components": [{"type": "DataProbe", "speed": "fast"}]}]}]})",
     "Bad.json: /objects/0/children/2/components/0/speed: expected a number, got \"fast\""},
    {"WrongTypeInAVector", R"({"objects": [{"components": [{"type": "DataProbe", "points": [[0, 0, 0], [1, 2]]}]}]})",
     "Bad.json: /objects/0/components/0/points/1: expected [x, y, z], got an array of 2"},
    {"IntegerOutOfRange", R"({"objects": [{"components": [{"type": "DataProbe", "count": 3000000000}]}]})",
     "Bad.json: /objects/0/components/0/count: expected an integer from -2147483648 to 2147483647, got 3000000000"},
    {"BadColour", R"({"objects": [{"components": [{"type": "DataProbe", "tint": "#12345"}]}]})",
     "Bad.json: /objects/0/components/0/tint: expected a colour [r, g, b, a], [r, g, b] or \"#RRGGBBAA\", got \"#12345\""},
    {"UnknownStructField", R"({"objects": [{"components": [{"type": "DataProbe", "pairs": [{"colour": [1, 0, 0]}]}]}]})",
     "Bad.json: /objects/0/components/0/pairs/0/colour: unknown field of ColorPair; its fields are: color, rim, owner"},
    {"DanglingReference", R"({"objects": [{"name": "A", "components": [{"type": "DataProbe", "target": {"ref": "A/Missing"}}]}]})",
     "Bad.json: /objects/0/components/0/target/ref: no object \"A/Missing\" in this file (paths start with a root "
     "object's name)"},
    {"ReferenceToAMissingComponent", R"({"objects": [{"name": "A", "components": [{"type": "DataProbe", "partner": {"ref": "A", "component": "DataBall"}}]}]})",
     "Bad.json: /objects/0/components/0/partner/component: no DataBall on \"A\""},
    {"ReferenceToTheWrongComponent", R"({"objects": [{"name": "A", "components": [{"type": "DataBall"}, {"type": "DataProbe", "partner": {"ref": "A", "component": "DataBall"}}]}]})",
     "Bad.json: /objects/0/components/1/partner/component: DataBall on \"A\" is not a DataProbe"},
    {"UnknownEnumName", R"({"objects": [{"components": [{"type": "DataProbe", "moveType": "Spin"}]}]})",
     "Bad.json: /objects/0/components/0/moveType: expected a MoveType (Horizontal, Rotate, Swing, Roll or its number), got \"Spin\""},
    {"UnknownEnumNumber", R"({"objects": [{"components": [{"type": "DataProbe", "lane": 2}]}]})",
     "Bad.json: /objects/0/components/0/lane: expected a Lane (LaneLeft, LaneMiddle, LaneRight or its number), got 2"},
    {"UnknownLayer", R"({"objects": [{"name": "A", "layer": "Stairs"}]})",
     "Bad.json: /objects/0/layer: unknown layer \"Stairs\" (layers are named in settings/Layers.json: Default, "
     "TransparentFX, Ignore Raycast, Water, UI, StairClimb, Probe)"},
    // A misspelt tag would leave an object no contact ever recognises.
    {"UnknownTag", R"({"objects": [{"name": "A", "tag": "Finsh"}]})",
     "Bad.json: /objects/0/tag: unknown tag \"Finsh\" (the tags the game declares: Untagged, MainCamera, Player, "
     "Finish)"},
    {"UnknownTagOnAnInstance", R"({"objects": [{"template": "prefabs/Gate.json", "tag": "player"}]})",
     "Bad.json: /objects/0/tag: unknown tag \"player\" (the tags the game declares: Untagged, MainCamera, Player, "
     "Finish)"},
    {"TagNotAName", R"({"objects": [{"tag": 3}]})", "Bad.json: /objects/0/tag: expected a tag name, got 3"},
    {"LayerNumberOutOfRange", R"({"objects": [{"layer": 32}]})",
     "Bad.json: /objects/0/layer: expected a layer number from 0 to 31, got 32"},
    {"MissingTemplateFile", R"({"objects": [{"template": "prefabs/Nope.json"}]})",
     "Bad.json: /objects/0/template: missing asset file \"prefabs/Nope.json\""},
    {"MissingAssetFile", R"({"objects": [{"components": [{"type": "DataProbe", "spawn": {"asset": "prefabs/Nope.json"}}]}]})",
     "Bad.json: /objects/0/components/0/spawn/asset: missing asset file \"prefabs/Nope.json\""},
    {"MissingTypedAsset", R"({"objects": [{"components": [{"type": "DataProbe", "palette": {"asset": "palettes/Cold.json"}}]}]})",
     "Bad.json: /objects/0/components/0/palette/asset: missing Palette asset \"palettes/Cold.json\""},
    {"TypedAssetOfTheWrongKind", R"({"objects": [{"components": [{"type": "DataProbe", "palette": {"asset": "prefabs/Gate.json"}}]}]})",
     "Bad.json: /objects/0/components/0/palette/asset: \"prefabs/Gate.json\" is not a Palette asset; those are under palettes/"},
    {"PathEscapingTheRoot", R"({"objects": [{"template": "../../secret.json"}]})",
     "Bad.json: /objects/0/template: asset path \"../../secret.json\" escapes the assets folder"},
    {"AbsoluteAssetPath", R"({"objects": [{"components": [{"type": "DataProbe", "spawn": {"asset": "/etc/passwd"}}]}]})",
     "Bad.json: /objects/0/components/0/spawn/asset: asset path \"/etc/passwd\" escapes the assets folder"},
    {"TemplateInstanceLoop", R"({"objects": [{"template": "prefabs/LoopA.json"}]})",
     "@/prefabs/LoopB.json: /children/0/template: template instance loop: prefabs/LoopA.json -> prefabs/LoopB.json "
     "-> prefabs/LoopA.json"},
    {"ErrorInsideATemplate", R"({"objects": [{"template": "prefabs/BadSpeed.json"}]})",
     "@/prefabs/BadSpeed.json: /children/0/components/0/speed: expected a number, got \"fast\""},
    {"OverrideWithoutTheComponent", R"({"objects": [{"template": "prefabs/Spark.json", "overrides": [{"type": "DataProbe"}]}]})",
     "Bad.json: /objects/0/overrides/0/type: the root of prefabs/Spark.json has no DataProbe"},
    {"NestedTooDeep", nullptr, "Bad.json: " + DeepPointer() + ": objects nested deeper than 100 levels"},
};

// The fixture is empty because the test body makes its own database and scene; the class only
// carries the row as its parameter.
class BadData : public ::testing::TestWithParam<BadCase> {};

TEST_P(BadData, FailsWithOneLineNamingFilePointerAndExpectation) {
    const BadCase& c = GetParam();
    // A new database for each row, so that no template or asset loaded by an earlier row can
    // change the outcome.
    AssetDatabase db(FixtureRoot());
    Scene scene("Game");
    // The list of wakes outlives a single test, so entries from earlier ones have to go before the
    // load.
    Wakes().clear();
    std::string text = c.scene ? c.scene : DeepScene();
    try {
        // The text is passed in directly; "Bad.json" serves as the name that messages start with.
        SceneLoader::LoadText(db, text, "Bad.json", scene);
        // FAIL returns from the test at once, so the checks after the catch are skipped for a row
        // that loads.
        FAIL() << "loaded without an error";
    } catch (const DataError& e) {
        // Expand returns a std::string, so the comparison is by content and not by pointer. It
        // covers the full message: any change of wording in the loader has to be made in the table
        // too.
        EXPECT_EQ(e.what(), Expand(c.expected));
    }
    EXPECT_TRUE(Wakes().empty());
    // Objects made before the error may still be in the scene, but each root must already be
    // marked for destruction; children go with their parents. For a row that fails before any
    // object is made, the loop has nothing to check.
    for (Transform* root : scene.roots()) EXPECT_TRUE(scene.IsDestroyPending(root->gameObject()));
    // No engine runs frames here, so the test itself carries out the destruction that is pending.
    // The count of 0 that follows includes children, which shows that whole trees were released.
    scene.FlushDestroys();
    EXPECT_EQ(scene.objectCount(), 0u);
}

// The lambda turns each row's name into part of the test's name, so GoogleTest needs the names in
// the table to be unique and made of plain letters and digits, without spaces or dashes.
INSTANTIATE_TEST_SUITE_P(Cases, BadData, ::testing::ValuesIn(kCases),
                         [](const ::testing::TestParamInfo<BadCase>& row) { return std::string(row.param.name); });

}  // namespace
}  // namespace loom::test
