// The shipped templates against the difficulty curve, each played alone by the bot in the real program
// (the game scene with its schedule cut down to that one template): the skilled bot wins every template
// in a run of 25 to 40 seconds, and every template the schedule gives a level after the fifth can be lost
// by the careless bot within ten seeds (so the later levels stay a challenge).
#include <gtest/gtest.h>

#include <stdlib.h>
#include <sys/wait.h>

#include <cstdio>
#include <filesystem>
#include <fstream>
#include <nlohmann/json.hpp>
#include <regex>
#include <string>
#include <vector>

#include "tests/support/ChildProcess.h"
#include "tests/support/ProgramRun.h"

namespace loomline::testing {
namespace {

namespace fs = std::filesystem;

struct BotRun {
    bool finished = false;
    bool won = false;
    std::string levelTemplate;
    float seconds = 0;
    std::string out;
};

nlohmann::json& Spawner(nlohmann::json& scene) {
    for (auto& object : scene["objects"]) {
        if (!object.contains("components")) continue;
        for (auto& component : object["components"])
            if (component["type"] == "LevelSpawner") return component;
    }
    throw std::runtime_error("no LevelSpawner in the game scene");
}

class TemplateCurve : public ::testing::Test {
protected:
    void SetUp() override {
        std::string pattern = (fs::temp_directory_path() / "loom-curve-XXXXXX").string();
        dir_ = mkdtemp(pattern.data());
        std::ifstream in(std::string(LOOM_SOURCE_DIR) + "/assets/scenes/Game.json");
        scene_ = nlohmann::json::parse(in);
    }
    void TearDown() override { fs::remove_all(dir_); }

    int Templates() { return static_cast<int>(Spawner(scene_)["preBuiltTemplates"].size()); }
    std::vector<int> Schedule() { return Spawner(scene_)["levelSpawnIndexes"].get<std::vector<int>>(); }

    // Level 1 on a fresh store, built from template `index`, played once by the bot.
    BotRun Play(int index, const std::string& skill, int seed) {
        nlohmann::json scene = scene_;
        Spawner(scene)["levelSpawnIndexes"] = nlohmann::json::array({index});
        const fs::path file = dir_ / ("scene" + std::to_string(index) + ".json");
        std::ofstream(file) << scene.dump();
        const fs::path store = dir_ / "store.db";
        fs::remove(store);
        const Outcome program = RunProgram("--headless --bot --levels 1 --skill " + skill + " --bot-seed " +
                                           std::to_string(seed) + " --scene " + file.string() + " --store " +
                                           store.string());
        BotRun run;
        run.out = program.out;
        static const std::regex summary(R"(run 1: level 1, template (\S+), (win|fail), .*, ([0-9.]+) s\n)");
        std::smatch m;
        if (program.status == 0 && std::regex_search(run.out, m, summary)) {
            run.finished = true;
            run.levelTemplate = m[1];
            run.won = m[2] == "win";
            run.seconds = std::stof(m[3]);
        }
        return run;
    }

    fs::path dir_;
    nlohmann::json scene_;
};

TEST_F(TemplateCurve, TheSkilledBotWinsEveryTemplateInARunOf25To40Seconds) {
    LOOM_SKIP_WITHOUT_CHILD_PROCESSES();
    for (int index = 0; index < Templates(); ++index) {
        const BotRun run = Play(index, "1", 1);
        ASSERT_TRUE(run.finished) << "template " << index << "\n" << run.out;
        EXPECT_TRUE(run.won) << run.levelTemplate;
        EXPECT_GE(run.seconds, 25.0f) << run.levelTemplate;
        EXPECT_LE(run.seconds, 40.0f) << run.levelTemplate;
    }
}

TEST_F(TemplateCurve, EveryTemplateScheduledAfterLevelFiveCanBeLostByTheCarelessBot) {
    LOOM_SKIP_WITHOUT_CHILD_PROCESSES();
    const std::vector<int> schedule = Schedule();
    ASSERT_GT(schedule.size(), 5u);
    for (std::size_t level = 6; level <= schedule.size(); ++level) {
        const int index = schedule[level - 1];
        bool lost = false;
        std::string name;
        for (int seed = 1; seed <= 10 && !lost; ++seed) {
            const BotRun run = Play(index, "0", seed);
            ASSERT_TRUE(run.finished) << "template " << index << ", seed " << seed << "\n" << run.out;
            name = run.levelTemplate;
            lost = !run.won;
        }
        EXPECT_TRUE(lost) << "level " << level << " (" << name << ") is won by the careless bot with each of ten seeds";
    }
}

}  // namespace
}  // namespace loomline::testing
