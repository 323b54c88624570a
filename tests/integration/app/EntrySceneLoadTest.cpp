// A game scene that fails to build when the entry scene hands over to it fails the start as loading it
// directly does: the same one line, status 2, in every shape that starts at the entry scene, and the store
// as it was. The assets are the shipped ones but for the scenes the rows change (links to the rest).
#include <gtest/gtest.h>

#include <cstdlib>
#include <fstream>
#include <functional>
#include <nlohmann/json.hpp>
#include <string>

#include "tests/integration/app/ProgramTest.h"

namespace loomline::testing {
namespace {

using EntrySceneLoad = ProgramTest;

const fs::path kAssets = fs::path(LOOM_SOURCE_DIR) / "assets";

nlohmann::json ShippedScene(const std::string& name) {
    return nlohmann::json::parse(std::ifstream(kAssets / "scenes" / (name + ".json")));
}

// The first component of `type` anywhere in the object tree.
nlohmann::json* FindComponent(nlohmann::json& objects, const std::string& type) {
    for (nlohmann::json& o : objects) {
        if (o.contains("components"))
            for (nlohmann::json& c : o["components"])
                if (c.value("type", "") == type) return &c;
        if (o.contains("children"))
            if (nlohmann::json* found = FindComponent(o["children"], type)) return found;
    }
    return nullptr;
}

// An assets folder linking to the shipped one's folders and scenes, with its entry scene loading
// `gameScene` and, when `extraScene` is set, one more scene of that name.
fs::path AssetsWith(const fs::path& dir, const std::string& gameScene, const std::string& extraScene = "",
                    const std::function<void(nlohmann::json&)>& change = {}) {
    const fs::path assets = dir / "assets";
    fs::create_directories(assets / "scenes");
    for (const auto& e : fs::directory_iterator(kAssets))
        if (e.path().filename() != "scenes") fs::create_directory_symlink(e.path(), assets / e.path().filename());
    for (const auto& e : fs::directory_iterator(kAssets / "scenes"))
        if (e.path().filename() != "Entry.json") fs::create_symlink(e.path(), assets / "scenes" / e.path().filename());
    nlohmann::json entry = ShippedScene("Entry");
    nlohmann::json* loader = FindComponent(entry["objects"], "EntrySceneLoader");
    if (!loader) throw std::runtime_error("no EntrySceneLoader in the entry scene");
    (*loader)["strSceneNameToLoad"] = gameScene;
    std::ofstream(assets / "scenes" / "Entry.json") << entry.dump(1);
    if (!extraScene.empty()) {
        nlohmann::json scene = ShippedScene("Game");
        change(scene);
        std::ofstream(assets / "scenes" / (extraScene + ".json")) << scene.dump(1);
    }
    return assets;
}

TEST_F(EntrySceneLoad, AGameSceneThatFailsToBuildFailsTheStartAsADirectLoadDoes) {
    struct Case {
        const char* name;
        std::string gameScene;   // what the entry scene loads
        std::string extraScene;  // a scene written beside the shipped ones
        std::function<void(nlohmann::json&)> change;
        std::string line;        // the end of the one line
    };
    const Case cases[] = {
        {"a scene that does not exist", "Nope", "", {}, "scenes/Nope.json: missing asset file"},
        {"a game scene with an unknown field", "Broken", "Broken",
         [](nlohmann::json& s) { (*FindComponent(s["objects"], "LevelManager"))["noSuchField"] = 1; },
         "/noSuchField: unknown field of LevelManager"},
    };
    const bool window = std::system("command -v xvfb-run >/dev/null 2>&1") == 0;
    int n = 0;
    for (const Case& c : cases) {
        const fs::path folder = dir / std::to_string(++n);
        const std::string assets = AssetsWith(folder, c.gameScene, c.extraScene, c.change).string();
        const std::string store = (folder / "store.db").string();
        ASSERT_EQ(RunSql(store, std::string(kStoreSchema) + "INSERT INTO entries VALUES ('GemsCount', 1, 7, NULL, NULL)"), "");
        const std::string before = Rows(store, "SELECT * FROM entries ORDER BY key");
        const std::string common = " --assets " + assets + " --store " + store;

        const Outcome direct = RunProgram("--headless --scene scenes/" + c.gameScene + ".json" + common);
        ASSERT_EQ(direct.status, 2) << c.name << "\n" << direct.out;
        ASSERT_EQ(direct.out.find('\n'), direct.out.size() - 1) << c.name << ": one line\n" << direct.out;
        EXPECT_NE(direct.out.find(c.line), std::string::npos) << c.name << "\n" << direct.out;

        std::vector<std::string> throughEntry = {
            std::string(LOOM_EXE) + " --headless --scene scenes/Entry.json" + common,
            std::string(LOOM_EXE) + " --screenshot " + (folder / "entry.png").string() +
                " --scene scenes/Entry.json --frames 1200" + common,
        };
        // The window starts at the entry scene by itself.
        if (window) throughEntry.push_back(std::string(LOOM_EXE) + common);
        const std::string out = (folder / "out.txt").string(), status = (folder / "status.txt").string();
        for (const std::string& command : throughEntry) {
            // The program's own output and status, not xvfb-run's (which may fail to tidy up its own
            // files when several run at once).
            const std::string run = command + " >" + out + " 2>&1; echo $? >" + status;
            const Outcome shell = RunCommand((command == throughEntry.back() && window ? "xvfb-run -a " : "") +
                                             std::string("sh -c '") + run + "'");
            const Outcome o{std::atoi(ReadFile(status).c_str()), ReadFile(out)};
            EXPECT_EQ(o.status, 2) << c.name << ": " << command << "\n" << o.out << shell.out;
            const std::size_t at = o.out.rfind(direct.out);
            EXPECT_TRUE(at != std::string::npos && at + direct.out.size() == o.out.size())
                << c.name << ": " << command << " ends with the direct load's line\n" << o.out;
            EXPECT_EQ(o.out.find("GameMotor"), std::string::npos) << c.name << ": the game ran";
            EXPECT_EQ(Rows(store, "SELECT * FROM entries ORDER BY key"), before) << c.name << ": " << command;
        }
        EXPECT_FALSE(fs::exists(folder / "entry.png")) << c.name << ": no picture of a scene that did not build";
    }
}

}  // namespace
}  // namespace loomline::testing
