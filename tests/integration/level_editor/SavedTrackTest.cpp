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

#include "game/level/LevelSpawner.h"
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

    // Plays `keys` (key names, one press per frame pair) in the editor, then S.
    Outcome Edit(const std::vector<std::string>& keys, const fs::path& level, const std::string& more = "") {
        std::string script;
        for (const std::string& k : keys) script += "key down " + k + "\nkey up " + k + "\n";
        script += "key down S\nkey up S\n- *3\n";
        const fs::path file = dir_ / "script.txt";
        std::ofstream(file) << script;
        return RunProgram("--headless --editor --input " + file.string() + " --save-to " + level.string() + " --store " +
                   (dir_ / "store.db").string() + " --frames " + std::to_string(2 * keys.size() + 10) + more);
    }

    fs::path dir_;
};

// Four platforms after the start ground, which the character drops down to.
const std::vector<std::string> kTrack = {"Alpha1", "Alpha1", "Alpha1", "Alpha1"};
// Six platforms, the last three lowered by a step of 30: the long fall makes the run too long.
const std::vector<std::string> kTooLong = {"Alpha1", "Alpha1", "Alpha1", "Alpha1", "KeypadMinus", "Alpha1", "Alpha1"};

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
    loom::AssetDatabase& assets = loom::AssetDatabase::Main();
    loom::GameObject* track = loom::TemplateLoader::LoadText(assets, Read(level), level.string(), assets.templates());
    ASSERT_NE(track, nullptr);
    ASSERT_NE(LevelSpawner::Instance, nullptr);
    LevelSpawner::Instance->preBuiltTemplates = {track};
    LevelSpawner::Instance->levelSpawnIndexes = {0};
    LevelSpawner::Instance->levelPoolIndexes = {};
    ASSERT_TRUE(run.PlayRuns(1, 60 * 120));
    EXPECT_TRUE(run.runs.front().won);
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
