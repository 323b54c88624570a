// Every shipped template and scene file, loaded, written back with TemplateWriter, loaded again from
// that text and written once more: both trees match object for object (names, tags, layers, active
// flags, poses, the template each instance came from, components in order, enabled flags, every
// registered field with references named by their place in the tree), and the second text is the first.
#include <gtest/gtest.h>

#include <algorithm>
#include <filesystem>
#include <fstream>
#include <string>
#include <vector>

#include <nlohmann/json.hpp>

#include "platform/core/GameObject.h"
#include "platform/core/Scene.h"
#include "platform/core/Transform.h"
#include "platform/data/AssetDatabase.h"
#include "platform/data/DataField.h"
#include "platform/data/Json.h"
#include "platform/data/SaveContext.h"
#include "platform/data/SceneLoader.h"
#include "platform/data/TemplateLoader.h"
#include "platform/data/TemplateWriter.h"
#include "tests/support/CaseNames.h"

namespace loom {
namespace {

namespace fs = std::filesystem;

fs::path AssetsRoot() { return fs::path(LOOM_SOURCE_DIR) / "assets"; }

// assets/prefabs/**, assets/levels/* and assets/scenes/*, relative to the assets folder.
std::vector<std::string> ShippedFiles(const std::string& folder, bool recursive) {
    std::vector<std::string> out;
    auto add = [&](const fs::directory_entry& e) {
        if (e.is_regular_file() && e.path().extension() == ".json")
            out.push_back(fs::relative(e.path(), AssetsRoot()).generic_string());
    };
    if (recursive)
        for (const auto& e : fs::recursive_directory_iterator(AssetsRoot() / folder)) add(e);
    else
        for (const auto& e : fs::directory_iterator(AssetsRoot() / folder)) add(e);
    std::sort(out.begin(), out.end());
    return out;
}

// Names every object of one loaded file by its place: root index, then child indices ("1/0/2"), so
// references of two copies of a file compare equal exactly when they point at the same place.
class PlacePaths final : public ObjectPaths {
public:
    explicit PlacePaths(std::vector<GameObject*> roots) : roots_(std::move(roots)) {}
    bool PathOf(const GameObject& go, std::string& path, const SaveContext&) const override {
        std::vector<std::size_t> steps;
        const Transform* t = go.transform();
        for (; t->parent(); t = t->parent()) {
            const auto& siblings = t->parent()->children();
            steps.push_back(static_cast<std::size_t>(std::find(siblings.begin(), siblings.end(), t) - siblings.begin()));
        }
        auto root = std::find(roots_.begin(), roots_.end(), t->gameObject());
        if (root == roots_.end()) return false;
        path = "@" + std::to_string(root - roots_.begin());
        for (auto it = steps.rbegin(); it != steps.rend(); ++it) path += "/" + std::to_string(*it);
        return true;
    }

private:
    std::vector<GameObject*> roots_;
};

// Each registered field of `type`, through the bases it includes.
void Fields(const ComponentType& type, std::vector<const DataField*>& out) {
    for (const auto& f : type.fields)
        if (const auto* d = dynamic_cast<const DataField*>(f.get())) {
            if (d->base()) Fields(*d->base(), out);
            else out.push_back(d);
        }
}

std::string Saved(const DataField& f, const Component& c, const PlacePaths& paths, AssetDatabase& db) {
    SaveContext ctx(&db, "compare");
    ctx.SetPaths(&paths);
    Json j;
    f.Save(c, AsValue(j), ctx);
    return j.dump();
}

struct Trees {
    AssetDatabase& db;
    PlacePaths first, second;

    void ExpectSame(const GameObject& a, const GameObject& b, const std::string& where) {
        SCOPED_TRACE(where);
        EXPECT_EQ(a.name(), b.name());
        EXPECT_EQ(a.tag(), b.tag());
        EXPECT_EQ(a.layer(), b.layer());
        EXPECT_EQ(a.activeSelf(), b.activeSelf());
        EXPECT_EQ(a.transform()->localPosition(), b.transform()->localPosition());
        EXPECT_EQ(a.transform()->localRotation(), b.transform()->localRotation());
        EXPECT_EQ(a.transform()->localScale(), b.transform()->localScale());
        EXPECT_EQ(a.clonedFrom(), b.clonedFrom()) << "instances come from the same template";
        ASSERT_EQ(a.components().size(), b.components().size());
        for (std::size_t i = 0; i < a.components().size(); ++i) {
            const Component& ca = *a.components()[i];
            const Component& cb = *b.components()[i];
            ASSERT_EQ(&ca.type(), &cb.type()) << "component " << i;
            EXPECT_EQ(ca.enabled(), cb.enabled()) << ca.type().name;
            std::vector<const DataField*> fields;
            Fields(ca.type(), fields);
            for (const DataField* f : fields)
                EXPECT_EQ(Saved(*f, ca, first, db), Saved(*f, cb, second, db)) << ca.type().name << "." << f->name;
        }
        const auto& ka = a.transform()->children();
        const auto& kb = b.transform()->children();
        ASSERT_EQ(ka.size(), kb.size());
        for (std::size_t i = 0; i < ka.size(); ++i)
            ExpectSame(*ka[i]->gameObject(), *kb[i]->gameObject(), where + "/" + ka[i]->gameObject()->name());
    }
};

class TemplateRoundTrip : public ::testing::TestWithParam<std::string> {};

TEST_P(TemplateRoundTrip, LoadsBackToTheSameObjects) {
    const std::string path = GetParam();
    AssetDatabase db(AssetsRoot());
    GameObject* original = db.LoadTemplate(path);
    const std::string text = TemplateWriter::Write(*original, db, path);
    GameObject* copy = TemplateLoader::LoadText(db, text, "written/" + path, db.templates());

    Trees trees{db, PlacePaths({original}), PlacePaths({copy})};
    trees.ExpectSame(*original, *copy, path);
    EXPECT_EQ(TemplateWriter::Write(*copy, db, path), text);
}

// Each file names its case: prefabs/ui/PlayView.json → prefabs_ui_PlayView.
std::string FileCase(const std::string& file) { return loomline::testing::CaseName(file.substr(0, file.rfind('.'))); }

INSTANTIATE_TEST_SUITE_P(Prefabs, TemplateRoundTrip, ::testing::ValuesIn(ShippedFiles("prefabs", true)),
                         loomline::testing::NamedBy(FileCase));
INSTANTIATE_TEST_SUITE_P(Levels, TemplateRoundTrip, ::testing::ValuesIn(ShippedFiles("levels", false)),
                         loomline::testing::NamedBy(FileCase));

class SceneRoundTrip : public ::testing::TestWithParam<std::string> {};

TEST_P(SceneRoundTrip, LoadsBackToTheSameObjects) {
    const std::string path = GetParam();
    AssetDatabase db(AssetsRoot());
    std::ifstream in(AssetsRoot() / path);
    const std::string name = nlohmann::ordered_json::parse(in).value("name", "");
    // Both copies stay in a batch that never ends: nothing wakes, so what is compared is what was read.
    Scene* active = Scene::Active();
    Scene first(name), second(name);
    Scene::SetActive(active);
    first.BeginBatch();
    second.BeginBatch();
    std::vector<GameObject*> a = SceneLoader::LoadInto(db, path, first);
    const std::string text = TemplateWriter::WriteScene(name, a, db, path);
    std::vector<GameObject*> b = SceneLoader::LoadText(db, text, "written/" + path, second);

    Trees trees{db, PlacePaths(a), PlacePaths(b)};
    ASSERT_EQ(a.size(), b.size());
    for (std::size_t i = 0; i < a.size(); ++i) trees.ExpectSame(*a[i], *b[i], path + ":" + a[i]->name());
    EXPECT_EQ(TemplateWriter::WriteScene(name, b, db, path), text);
}

INSTANTIATE_TEST_SUITE_P(Scenes, SceneRoundTrip, ::testing::ValuesIn(ShippedFiles("scenes", false)),
                         loomline::testing::NamedBy(FileCase));

}  // namespace
}  // namespace loom
