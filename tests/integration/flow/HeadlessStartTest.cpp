// The program itself: a headless run on a fresh store loads the game scene by default and starts the
// first run on its own, writing the start-up lines of the run cycle in order.
#include <gtest/gtest.h>

#include <sys/wait.h>

#include <cstdio>
#include <fstream>
#include <sstream>
#include <string>
#include <vector>

#include <nlohmann/json.hpp>

#include "TempDir.h"
#include "tests/support/ChildProcess.h"
#include "tests/support/ProgramRun.h"

namespace loomline::testing {
namespace {

int FirstSeedOfTheScene() {
    std::ifstream in(std::string(LOOM_SOURCE_DIR) + "/assets/scenes/Game.json");
    nlohmann::json scene = nlohmann::json::parse(in);
    // The first LevelManager in file order decides. An object without components yields an empty
    // array and is passed over.
    for (const auto& object : scene["objects"])
        for (const auto& component : object.value("components", nlohmann::json::array()))
            if (component["type"] == "LevelManager") return component["seeds"][0].get<int>();
    ADD_FAILURE() << "the game scene has no LevelManager with seeds";
    return 0;
}

TEST(HeadlessStart, AFreshStoreStartsLevel1ByItselfInTheOrderOfTheRunCycle) {
    LOOM_SKIP_WITHOUT_CHILD_PROCESSES();
    TempDir dir;
    const Outcome outcome = RunProgram("--headless --frames 5 --store " + (dir / "store.db").string());
    ASSERT_EQ(outcome.status, 0);
    const std::vector<std::string> lines = outcome.lines();

    const std::string seed = std::to_string(FirstSeedOfTheScene());
    // Off a terminal the console drops the colour tags; "Current Level" follows the game time.
    const std::vector<std::pair<std::string, bool>> expected = {
        {"GameMotor.SetState: INITIALIZED", true},
        {"GameMotor.StartGameInstantly", true},
        {"rnd SEED:   " + seed, true},
        {"SEED:   " + seed, true},
        {"GameMotor.PrepareNewGame", true},
        {"GameMotor.SetState: PREPARING_NEW_GAME", true},
        {" Current Level: 1", false},
        {"GameMotor.SetState: READY_TO_RUN", true},
        {"GameMotor.StartGame", true},
        {"GameMotor.SetState: STARTING_TO_RUN", true},
        {"GameMotor.SetState: PLAYING", true},
    };
    std::size_t at = 0;
    for (const auto& [text, whole] : expected) {
        while (at < lines.size() &&
               !(whole ? lines[at] == text : lines[at].ends_with(text)))
            ++at;
        ASSERT_LT(at, lines.size()) << "missing or out of order: \"" << text << "\"";
        ++at;
    }
}

TEST(HeadlessStart, TheSceneOptionOverridesTheDefaultScene) {
    LOOM_SKIP_WITHOUT_CHILD_PROCESSES();
    TempDir dir;
    std::ofstream(dir / "Empty.json") << R"({"name": "Empty", "objects": []})";
    const Outcome run = RunProgram("--headless --frames 3 --scene " + (dir / "Empty.json").string() + " --store " +
                         (dir / "store.db").string());
    EXPECT_EQ(run.status, 0);
    for (const std::string& line : run.lines()) EXPECT_EQ(line.find("GameMotor"), std::string::npos) << line;
}

}  // namespace
}  // namespace loomline::testing
