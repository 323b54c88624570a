// Writing object trees back: references by path and by asset as the loader reads them, template
// instances as instances with only what differs, instances whose insides changed written out whole,
// and references no path can express refused with the file and the pointer of the field.
#include <gtest/gtest.h>

#include <string>

#include "Fixture.h"
#include "Probes.h"
#include "platform/core/Scene.h"
#include "platform/data/AssetDatabase.h"
#include "platform/data/DataError.h"
#include "platform/data/Json.h"
#include "platform/data/TemplateLoader.h"
#include "platform/data/TemplateWriter.h"

namespace loom::test {
namespace {

// Writes object trees with TemplateWriter::Write and checks the JSON text, then in two of the
// tests loads that text back to see that references and template links survive. The trees are
// either templates loaded from the fixture folder or objects built in a scene whose batch stays
// open. Both the writer and the loader work through the one database. Refusals go through a helper
// that turns the exception into its message, so the whole text can be compared.
class TemplateWriterTest : public ::testing::Test {
protected:
    // A scene that never wakes: what is written is what was built.
    TemplateWriterTest() {
        // Members are initialised in declaration order, so `active` took the active scene before
        // `scene` was constructed, and this call makes it active again. Declaring the two the
        // other way round would capture the value too late.
        Scene::SetActive(active);
        // No EndBatch follows in the fixture or in the tests, so everything created in `scene`
        // stays inside the open batch.
        scene.BeginBatch();
    }
    // A write that succeeds gives "no error", so a refusal that fails to come shows up as a
    // mismatch with both texts printed. Only DataError is turned into text; another exception
    // escapes and fails the test.
    std::string WriteError(const GameObject& root) {
        try {
            TemplateWriter::Write(root, db, "out.json");
        } catch (const DataError& e) {
            return e.what();
        }
        return "no error";
    }

    AssetDatabase db{FixtureRoot()};
    Scene* active = Scene::Active();
    Scene scene{"Edit"};
};

TEST_F(TemplateWriterTest, ReferencesAreWrittenByPathInTheFileAndByAsset) {
    const Json gate = Json::parse(TemplateWriter::Write(*db.LoadTemplate("prefabs/Gate.json"), db, "Gate.json"));
    // Each value is compared as dumped text, which pins the order of keys as well as their
    // content. The stops row also shows that a null entry keeps its place in a list, so the
    // entries around it keep their indexes.
    const struct {
        const char* pointer;
        const char* written;
    } rows[] = {
        {"/components/0/target", R"({"ref":"Left/Panel"})"},
        {"/components/0/follow", R"({"ref":"."})"},
        {"/components/0/partner", R"({"ref":"Right","component":"DataProbe"})"},
        {"/components/0/stops", R"([{"ref":"Left"},{"ref":"Right"},null])"},
        {"/components/0/pairs/0/owner", R"({"ref":"Right"})"},
        {"/components/0/spawn", R"({"asset":"prefabs/Spark.json"})"},
        {"/components/0/palette", R"({"asset":"palettes/Warm.json"})"},
        {"/components/2/shape", R"({"ref":".","component":"DataBall"})"},
        {"/children/0/children/0/components/0/partner", R"({"ref":"."})"},  // "." is the root, from anywhere
        {"/layer", R"("StairClimb")"},
        {"/children/1/active", "false"},
    };
    // at() with a pointer throws when the path is absent, so a field the writer left out cannot
    // pass as a null.
    for (const auto& row : rows) EXPECT_EQ(gate.at(Json::json_pointer(row.pointer)).dump(), row.written) << row.pointer;
}

TEST_F(TemplateWriterTest, AnInstanceIsWrittenWithOnlyWhatDiffersFromItsTemplate) {
    GameObject* level = scene.CreateGameObject("Level");
    GameObject* target = scene.CreateGameObject("Target", level->transform());
    GameObject* gate = scene.Instantiate(*db.LoadTemplate("prefabs/Gate.json"), level->transform());
    // Every edit from here on is to the instance's root or to a component on it, which is why it
    // can still be written as an instance. The next test edits a child and loses the template key.
    gate->setName("Gate1");
    gate->transform()->setLocalPosition(Vector3(0, 0, 12));
    auto* probe = gate->GetComponent<DataProbe>();
    probe->speed = 9;
    // Target lies outside the gate but inside the tree being written, so its path starts from
    // Level and comes out as plain "Target".
    probe->follow = target;
    gate->GetComponent<DataBall>()->setEnabled(false);

    const std::string text = TemplateWriter::Write(*level, db, "Level.json");
    // Target was created first and is child 0, which makes the gate child 1.
    const Json entry = Json::parse(text)["children"][1];
    EXPECT_EQ(entry.dump(), R"({"template":"prefabs/Gate.json","name":"Gate1","position":[0.0,0.0,12.0],)"
                            R"("overrides":[{"type":"DataProbe","speed":9.0,"follow":{"ref":"Target"}},)"
                            R"({"type":"DataBall","enabled":false}]})");

    GameObject* copy = TemplateLoader::LoadText(db, text, "Level.json", db.templates());
    GameObject* gateCopy = copy->transform()->Find("Gate1")->gameObject();
    EXPECT_EQ(gateCopy->clonedFrom(), db.LoadTemplate("prefabs/Gate.json"));
    EXPECT_FLOAT_EQ(gateCopy->GetComponent<DataProbe>()->speed, 9);
    // The reference has to land on the loaded copy's own Target, not on the object the text was
    // written from.
    EXPECT_EQ(gateCopy->GetComponent<DataProbe>()->follow.get(), copy->transform()->Find("Target")->gameObject());
    EXPECT_EQ(gateCopy->GetComponent<DataProbe>()->label, "gate");  // from the template
    EXPECT_FALSE(gateCopy->GetComponent<DataBall>()->enabled());
}

TEST_F(TemplateWriterTest, AnInstanceChangedBelowItsRootIsWrittenWhole) {
    GameObject* gate = scene.Instantiate(*db.LoadTemplate("prefabs/Gate.json"));
    // Two changes below the root: a field on an existing child, and then a child the template does
    // not have.
    gate->transform()->Find("Right")->GetComponent<DataProbe>()->speed = 6;
    scene.CreateGameObject("Added", gate->transform());

    const std::string text = TemplateWriter::Write(*gate, db, "Gate2.json");
    const Json entry = Json::parse(text);
    EXPECT_FALSE(entry.contains("template"));
    // Two children come from the template and the third is Added.
    EXPECT_EQ(entry["children"].size(), 3u);
    GameObject* copy = TemplateLoader::LoadText(db, text, "Gate2.json", db.templates());
    EXPECT_FLOAT_EQ(copy->transform()->Find("Right")->GetComponent<DataProbe>()->speed, 6);
    EXPECT_NE(copy->transform()->Find("Added"), nullptr);
    // Written whole, the gate still has to keep its inner references, and they must resolve inside
    // the copy.
    EXPECT_EQ(copy->GetComponent<DataProbe>()->target.get(), copy->transform()->Find("Left/Panel"));
}

TEST_F(TemplateWriterTest, ReferencesNoPathExpressesAreRefused) {
    GameObject* root = scene.CreateGameObject("Root");
    // Created without a parent, so it is outside the tree that starts at Root.
    GameObject* elsewhere = scene.CreateGameObject("Elsewhere");
    // Both twins share the path "Twin", which leads to the earlier one, so the second has no path
    // of its own.
    scene.CreateGameObject("Twin", root->transform());
    GameObject* second = scene.CreateGameObject("Twin", root->transform());
    auto* probe = root->AddComponent<DataProbe>();

    probe->follow = elsewhere;
    EXPECT_EQ(WriteError(*root), "out.json: /components/0/follow: it refers to \"Elsewhere\", which is neither in "
                                 "this file nor the root of a template asset");
    probe->follow = second;
    EXPECT_EQ(WriteError(*root), "out.json: /components/0/follow: it refers to \"Twin\", which no path in this file "
                                 "reaches: an earlier sibling has the same name");
    // Left in place, the reference to the second twin would still be refused; clearing it leaves
    // partner as the only field at fault.
    probe->follow = nullptr;
    // A reference names an object and a component type. With two DataProbes on Root that means the
    // first one, so the second cannot be expressed.
    probe->partner = root->AddComponent<DataProbe>();
    EXPECT_EQ(WriteError(*root), "out.json: /components/0/partner: it refers to a DataProbe on \"Root\" that an "
                                 "earlier DataProbe there hides");
}

}  // namespace
}  // namespace loom::test
