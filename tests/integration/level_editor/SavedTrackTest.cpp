// A track laid out in `loomline --editor` by an input script is saved as a level template (S, with
// --save-to), is accepted by the level validator, and plays to the finish with the bot; an earlier file
// is kept as a backup, and a track that breaks the rules is saved with the validator's lines.
#include <gtest/gtest.h>

#include <sys/wait.h>
#include <unistd.h>

#include <array>
#include <cstdio>
#include <filesystem>
#include <fstream>
#include <iterator>
#include <string>
#include <vector>

#include <nlohmann/json.hpp>

#include "game/flow/LevelManager.h"
#include "game/level/AirBallOfRopesColorSetter.h"
#include "game/level/LevelSpawner.h"
#include "game/level/PrebuiltLevelController.h"
#include "game/level/validator/LevelValidator.h"
#include "game/level/validator/TrackWalker.h"
#include "platform/core/Transform.h"
#include "platform/render/Material.h"
#include "platform/render/Renderer.h"
#include "platform/data/AssetDatabase.h"
#include "platform/data/TemplateLoader.h"
#include "tests/support/ChildProcess.h"
#include "tests/support/GameRun.h"
#include "tests/support/ProgramRun.h"

namespace loomline {
namespace {

namespace fs = std::filesystem;

using testing::Outcome;
using testing::RunProgram;

std::string Read(const fs::path& p) {
    std::ifstream in(p, std::ios::binary);
    return {std::istreambuf_iterator<char>(in), {}};
}

class SavedTrack : public ::testing::Test {
protected:
    void SetUp() override {
        dir_ = fs::temp_directory_path() / ("loomline-editor-" + std::to_string(::getpid()) + "-" +
                                            ::testing::UnitTest::GetInstance()->current_test_info()->name());
        fs::remove_all(dir_);
        fs::create_directories(dir_);
    }
    void TearDown() override { fs::remove_all(dir_); }

    // Plays `keys` in the editor, then S: each a key name (pressed, then released on the next frame), or
    // a line of the input script as it stands (such as "mouse down left 270 300").
    Outcome Edit(const std::vector<std::string>& keys, const fs::path& level, const std::string& more = "") {
        std::string script;
        std::size_t frames = 2 * keys.size() + 10;
        for (const std::string& k : keys) {
            script += k.find(' ') != std::string::npos ? k + "\n" : "key down " + k + "\nkey up " + k + "\n";
            if (k.rfind("- *", 0) == 0) frames += std::stoul(k.substr(3));
        }
        script += "key down S\nkey up S\n- *3\n";
        const fs::path file = dir_ / "script.txt";
        std::ofstream(file) << script;
        return RunProgram("--headless --editor --input " + file.string() + " --save-to " + level.string() + " --store " +
                          (dir_ / "store.db").string() + " --frames " + std::to_string(frames) + more);
    }

    fs::path dir_;
};

// Four platforms after the start ground, which the character drops down to.
const std::vector<std::string> kTrack = {"Alpha1", "Alpha1", "Alpha1", "Alpha1"};
// Six platforms, the last three lowered by a step of 30: six platforms are more than a run's length
// (the character walks 2 units a second; the fall adds a few seconds more).
const std::vector<std::string> kTooLong = {"Alpha1", "Alpha1", "Alpha1", "Alpha1", "KeypadMinus", "Alpha1", "Alpha1"};

// A saved template loaded as the game's levels load it.
loom::GameObject* LoadSaved(const fs::path& level) {
    loom::AssetDatabase& assets = loom::AssetDatabase::Main();
    return loom::TemplateLoader::LoadText(assets, Read(level), level.string(), assets.templates());
}

TEST_F(SavedTrack, IsValidAndPlaysToTheFinishWithTheBot) {
    LOOM_SKIP_WITHOUT_CHILD_PROCESSES();
    const fs::path level = dir_ / "MyLevel.json";
    const Outcome edited = Edit(kTrack, level);
    ASSERT_EQ(edited.status, 0) << edited.out;
    EXPECT_NE(edited.out.find("TinyLevelEditor saved " + level.string()), std::string::npos) << edited.out;
    EXPECT_NE(edited.out.find(level.string() + ": ok"), std::string::npos) << edited.out;
    const Outcome checked = RunProgram("--check-levels " + level.string());
    EXPECT_EQ(checked.status, 0) << checked.out;

    // The saved template as the only level of a game the bot plays.
    testing::GameRun run;
    loom::GameObject* track = LoadSaved(level);
    ASSERT_NE(track, nullptr);
    ASSERT_NE(LevelSpawner::Instance, nullptr);
    LevelSpawner::Instance->preBuiltTemplates = {track};
    LevelSpawner::Instance->levelSpawnIndexes = {0};
    LevelSpawner::Instance->levelPoolIndexes = {};
    ASSERT_TRUE(run.PlayRuns(1, 60 * 120));
    EXPECT_TRUE(run.runs.front().won);
}

// Drops lower the track by 30 (one step) or 60 (two steps). Every lane falls at a drop and reaches the
// end marker, since the character falls only inside a fall zone; the run passes the validator's checks.
TEST_F(SavedTrack, ATrackWithDropsFallsInEveryLaneAndPassesTheChecks) {
    LOOM_SKIP_WITHOUT_CHILD_PROCESSES();
    const std::vector<std::vector<std::string>> tracks = {
        {"Alpha1", "KeypadMinus", "Alpha1", "KeypadMinus", "Alpha1"},
        {"Alpha1", "Alpha1", "KeypadMinus", "Alpha1"},
        {"Alpha1", "KeypadMinus", "KeypadMinus", "Alpha1", "Alpha1"},
    };
    loom::AssetDatabase& assets = loom::AssetDatabase::Main();
    const CharacterModel character = LevelValidator::ShippedCharacter(assets);
    for (std::size_t t = 0; t < tracks.size(); ++t) {
        const fs::path level = dir_ / ("Drops" + std::to_string(t) + ".json");
        const Outcome edited = Edit(tracks[t], level);
        ASSERT_EQ(edited.status, 0) << edited.out;
        EXPECT_NE(edited.out.find(level.string() + ": ok"), std::string::npos) << t << "\n" << edited.out;
        const loom::GameObject* root = LoadSaved(level);
        ASSERT_NE(root, nullptr);
        const auto* controller = root->GetComponent<PrebuiltLevelController>();
        ASSERT_NE(controller, nullptr);
        const TrackWalker walker(TrackWalker::Collect(*root, controller->lastFallPlatformTransform->gameObject()), character);
        for (float x : {-character.maxXMove, -2.5f, 0.0f, 2.5f, character.maxXMove}) {
            const TrackWalker::Result run = walker.Run(x, 0.0f, 0.0f);
            EXPECT_EQ(run.outcome, TrackWalker::Outcome::Reached) << "track " << t << ", lane " << x << ": lost at z = "
                                                                 << run.z << ", y = " << run.y;
        }
    }
}

// The colour a yarn ball was given in the editor is saved with it, comes back when the file is opened
// again (and saved once more), and is the colour the ball wears when the level is played.
TEST_F(SavedTrack, AYarnBallKeepsItsColour) {
    LOOM_SKIP_WITHOUT_CHILD_PROCESSES();
    auto savedIndexes = [](const fs::path& file) {
        std::vector<int> indexes;
        const auto saved = nlohmann::json::parse(Read(file));
        for (const auto& child : saved["children"]) {
            if (child.value("template", "") != "prefabs/level/YarnBall.json") continue;
            int index = AirBallOfRopesColorSetter::kRandomColor;
            for (const auto& o : child.value("overrides", nlohmann::json::array()))
                if (o["type"] == "AirBallOfRopesColorSetter") index = o.value("clothColorIndex", index);
            indexes.push_back(index);
        }
        return indexes;
    };
    const fs::path level = dir_ / "Yarn.json", reopened = dir_ / "Reopened.json";
    const std::string click = "mouse down left 270 480", release = "mouse up left 270 480";
    const Outcome edited = Edit({"Alpha1", "Alpha3", click, release, "mouse down left 200 500", "mouse up left 200 500"}, level);
    ASSERT_EQ(edited.status, 0) << edited.out;
    const std::vector<int> saved = savedIndexes(level);
    ASSERT_EQ(saved.size(), 2u) << Read(level);
    for (int index : saved) EXPECT_GE(index, 0) << Read(level);
    ASSERT_EQ(Edit({}, reopened, " --level " + level.string()).status, 0);
    EXPECT_EQ(savedIndexes(reopened), saved);

    testing::GameRun run;
    loom::GameObject* track = LoadSaved(level);
    ASSERT_NE(track, nullptr);
    LevelSpawner::Instance->preBuiltTemplates = {track};
    LevelSpawner::Instance->levelSpawnIndexes = {0};
    for (int f = 0; f < 5; ++f) run.Frame();
    std::vector<AirBallOfRopesColorSetter*> balls;
    LevelManager::Instance->trLevelEnvironmentHolder->gameObject()->GetComponentsInChildren(balls);
    ASSERT_EQ(balls.size(), saved.size());
    const auto& palette = LevelManager::Instance->clothColors;
    for (std::size_t i = 0; i < balls.size(); ++i) {
        const loom::Color worn = balls[i]->GetComponent<loom::Renderer>()->propertyBlock().GetColor(loom::Material::ColorId());
        const loom::Color expected(palette.at(static_cast<std::size_t>(saved[i])));
        EXPECT_NEAR(worn.r, expected.r, 1e-4f) << i;
        EXPECT_NEAR(worn.g, expected.g, 1e-4f) << i;
        EXPECT_NEAR(worn.b, expected.b, 1e-4f) << i;
    }
}

// The bot plays the track being laid out when it is handed the run (B, or P with --bot), with the keys
// still the designer's: after the run the editing goes on, and the track saved then is the one tried
// with a platform more.
TEST_F(SavedTrack, TheBotTriesTheTrackAndTheEditingGoesOn) {
    LOOM_SKIP_WITHOUT_CHILD_PROCESSES();
    struct Case {
        const char* key;
        const char* options;
    };
    for (const Case& c : {Case{"B", ""}, Case{"P", " --bot"}}) {
        const fs::path level = dir_ / (std::string("Tried") + c.key + ".json");
        const Outcome edited = Edit({"Alpha1", "Alpha1", c.key, "- *2400", "Alpha1"}, level, c.options);
        ASSERT_EQ(edited.status, 0) << c.key << "\n" << edited.out;
        std::size_t at = 0;
        for (const std::string& line : std::vector<std::string>{"TinyLevelEditor: trying the track (the bot plays it)", ", template " + level.stem().string() + ", win, ",
                                       "TinyLevelEditor: back to editing", "TinyLevelEditor saved " + level.string()}) {
            at = edited.out.find(line, at);
            ASSERT_NE(at, std::string::npos) << c.key << ": " << line << "\n" << edited.out;
        }
        int platforms = 0;
        const auto saved = nlohmann::json::parse(Read(level));
        for (const auto& child : saved["children"]) platforms += child.value("template", "") == "prefabs/level/WalkPlatform.json";
        EXPECT_EQ(platforms, 3) << c.key;
    }
}

// A saved colour index below -1 is refused when the file is read, in one line naming the field.
TEST_F(SavedTrack, ANegativeYarnColourIsRefused) {
    LOOM_SKIP_WITHOUT_CHILD_PROCESSES();
    const fs::path level = dir_ / "BadYarn.json";
    ASSERT_EQ(Edit({"Alpha1", "Alpha3", "mouse down left 270 480", "mouse up left 270 480"}, level).status, 0);
    std::string text = Read(level);
    const std::string saved = "\"clothColorIndex\": ";
    const std::size_t at = text.find(saved);
    ASSERT_NE(at, std::string::npos) << text;
    text.replace(at + saved.size(), 1, "-2");
    std::ofstream(level, std::ios::binary | std::ios::trunc) << text;
    const Outcome checked = RunProgram("--check-levels " + level.string());
    EXPECT_EQ(checked.status, 2) << checked.out;
    EXPECT_NE(checked.out.find("/clothColorIndex: expected a cloth colour index (0 or more), or -1 for a random one, got -2"),
              std::string::npos)
        << checked.out;
}

TEST_F(SavedTrack, AnEarlierFileIsKeptAsABackup) {
    LOOM_SKIP_WITHOUT_CHILD_PROCESSES();
    const fs::path level = dir_ / "MyLevel.json";
    ASSERT_EQ(Edit(kTrack, level).status, 0);
    const std::string first = Read(level);
    ASSERT_EQ(Edit({"Alpha1", "Alpha1", "Alpha1", "Alpha1", "Alpha1"}, level).status, 0);
    EXPECT_EQ(Read(dir_ / "MyLevel.json.bak"), first);
    EXPECT_NE(Read(level), first);
    ASSERT_EQ(Edit({"Alpha1", "Alpha1", "Alpha1"}, level).status, 0);
    EXPECT_EQ(Read(dir_ / "MyLevel.json.bak"), first);  // the first backup is not written over
    EXPECT_TRUE(fs::exists(dir_ / "MyLevel.json.bak2"));
}

// An opened template goes on where it ended: its platforms are the tool's, and the saved extras are made
// once again, not doubled.
TEST_F(SavedTrack, AnOpenedTemplateGoesOnWhereItEnded) {
    LOOM_SKIP_WITHOUT_CHILD_PROCESSES();
    const fs::path first = dir_ / "First.json", longer = dir_ / "Longer.json";
    ASSERT_EQ(Edit({"Alpha1", "Alpha1"}, first).status, 0);
    const Outcome edited = Edit({"Alpha1", "Alpha1"}, longer, " --level " + first.string());
    ASSERT_EQ(edited.status, 0) << edited.out;
    const auto saved = nlohmann::json::parse(Read(longer));
    std::vector<double> platformZ;
    int ends = 0, starts = 0;
    for (const auto& child : saved["children"]) {
        if (child.value("template", "") == "prefabs/level/WalkPlatform.json") platformZ.push_back(child["position"][2]);
        ends += child["name"] == "End";
        starts += child["name"] == "Start";
    }
    ASSERT_EQ(platformZ.size(), 4u) << saved.dump();
    for (std::size_t i = 0; i < platformZ.size(); ++i) EXPECT_NEAR(platformZ[i], 24.1752 + 12.0 * i, 1e-3) << i;
    EXPECT_EQ(ends, 1);
    EXPECT_EQ(starts, 1);
    EXPECT_EQ(RunProgram("--check-levels " + longer.string()).status, 0);
}

TEST(SavedTrackOptions, ALevelToOpenMustBeThere) {
    LOOM_SKIP_WITHOUT_CHILD_PROCESSES();
    const Outcome o = RunProgram("--headless --editor --level /nonexistent/Level.json --frames 1");
    EXPECT_EQ(o.status, 2);
    EXPECT_NE(o.out.find("/nonexistent/Level.json: no such file, expected a level template file"), std::string::npos) << o.out;
}

TEST_F(SavedTrack, ATrackThatBreaksTheRulesIsSavedWithTheValidatorsLines) {
    LOOM_SKIP_WITHOUT_CHILD_PROCESSES();
    const fs::path level = dir_ / "Short.json";
    const Outcome edited = Edit(kTooLong, level);
    EXPECT_TRUE(fs::exists(level));
    EXPECT_NE(edited.out.find(level.string() + ": a run takes"), std::string::npos) << edited.out;
    EXPECT_EQ(edited.out.find(level.string() + ": ok"), std::string::npos) << edited.out;
    EXPECT_EQ(RunProgram("--check-levels " + level.string()).status, 2);
}

}  // namespace
}  // namespace loomline
