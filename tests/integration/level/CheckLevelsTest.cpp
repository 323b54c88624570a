// loomline --check-levels: every shipped template passes, and each broken fixture is rejected with its
// own message.
#include <gtest/gtest.h>

#include <algorithm>
#include <array>
#include <cstdio>
#include <filesystem>
#include <fstream>
#include <iterator>
#include <stdlib.h>
#include <string>
#include <sys/wait.h>
#include "tests/support/ChildProcess.h"
#include "tests/support/ProgramRun.h"

namespace {

using loomline::testing::Outcome;

// The arguments are appended as one unquoted string, so several paths or options are separated by
// spaces, and an empty string leaves the bare option.
Outcome CheckLevels(const std::string& args) { return loomline::testing::RunProgram("--check-levels " + args); }

// The path is only put together, not checked for existence. The same string goes to the program
// and is later looked for in its output, so both must keep the same form.
std::string Fixture(const char* name) {
    return std::string(LOOM_SOURCE_DIR) + "/tests/fixtures/level/broken/" + name + ".json";
}

TEST(CheckLevels, EveryShippedTemplatePasses) {
    LOOM_SKIP_WITHOUT_CHILD_PROCESSES();
    const Outcome o = CheckLevels("");
    EXPECT_EQ(o.status, 0) << o.out;
    // Counted so that an empty folder, where the loop below would check nothing, fails the test.
    int templates = 0;
    for (const auto& entry : std::filesystem::directory_iterator(std::string(LOOM_SOURCE_DIR) + "/assets/levels")) {
        if (entry.path().extension() != ".json") continue;
        ++templates;
        const std::string line = entry.path().filename().string() + ": ok";
        EXPECT_NE(o.out.find(line), std::string::npos) << line << "\n" << o.out;
    }
    EXPECT_GT(templates, 0);
}

// The rules walk the track with the speeds the character template sets: a gap the shipped character
// glides across is impassable for a character that the template makes walk and glide at 1 unit/s.
TEST(CheckLevels, TheRulesFollowTheCharacterTemplatesSpeeds) {
    LOOM_SKIP_WITHOUT_CHILD_PROCESSES();
    const std::string level = std::string(LOOM_SOURCE_DIR) + "/tests/fixtures/level/GlideAcrossAGap.json";
    // The unchanged assets come first as the control: the level has to pass here for the later
    // rejection to be down to the changed speed.
    const Outcome shipped = CheckLevels(level);
    EXPECT_EQ(shipped.status, 0) << shipped.out;

    std::string pattern = (std::filesystem::temp_directory_path() / "loom-check-XXXXXX").string();
    // mkdtemp writes the final name over the six X characters, so it needs the string's own
    // writable buffer.
    const std::filesystem::path dir = mkdtemp(pattern.data());
    // The speed is edited in a full copy of the assets, which leaves the source tree as it was for
    // the other tests.
    std::filesystem::copy(std::string(LOOM_SOURCE_DIR) + "/assets", dir / "assets", std::filesystem::copy_options::recursive);
    const std::filesystem::path character = dir / "assets/prefabs/player/Character.json";
    std::ifstream in(character);
    std::string text((std::istreambuf_iterator<char>(in)), std::istreambuf_iterator<char>());
    const std::string type = "\"type\": \"PlayerController\",";
    // Without a match, find gives npos and the replace below would throw out_of_range.
    ASSERT_NE(text.find(type), std::string::npos);
    // The field goes in straight after the first matching type entry, giving "type":
    // "PlayerController", "maxForwardSpeed": 1.0, and the JSON stays well formed because the
    // inserted text brings its own comma.
    text.replace(text.find(type), type.size(), type + " \"maxForwardSpeed\": 1.0,");
    // The temporary stream is flushed and closed at the end of this statement, so the program
    // started next reads the complete file.
    std::ofstream(character, std::ios::trunc) << text;
    const Outcome slow = CheckLevels(level + " --assets " + (dir / "assets").string());
    // The folder can go before the checks, as the status and output are already held in the
    // outcome.
    std::filesystem::remove_all(dir);
    EXPECT_EQ(slow.status, 2) << slow.out;
    EXPECT_NE(slow.out.find("GlideAcrossAGap.json: the track cannot be run to its end"), std::string::npos)
        << slow.out;
}

TEST(CheckLevels, BrokenTemplatesAreRejectedEachWithItsOwnMessage) {
    LOOM_SKIP_WITHOUT_CHILD_PROCESSES();
    // Each message is matched as a substring, so an entry may stop early: the StairsOffLayer one
    // ends before the layer itself is named.
    const struct { const char* fixture; const char* message; } cases[] = {
        {"NoEndMarker", "missing end marker: the root has no PrebuiltLevelController"},
        {"UnsetEndMarker", "missing end marker: PrebuiltLevelController.lastFallPlatformTransform is not set"},
        {"UnknownTag", "/children/2/tag: unknown tag \"Lava\" (the tags the game declares: Untagged, MainCamera, "
                       "PlatformFall, GroundPlatform, Obstacle, RopeCollectible, Diamond, Finish, Fail)"},
        {"CameraTagInTemplate", "tag \"MainCamera\" on CameraTagInTemplate/Lens does not belong in a level template"},
        {"FinishInTemplate", "finish step FinishInTemplate/Step inside a template"},
        {"YarnWithoutColour", "yarn ball YarnWithoutColour/BareYarn has no renderer"},
        {"UnreachableYarn", "unreachable yarn ball UnreachableYarn/FarYarn at x = 7.50"},
        {"StairsOffLayer", "stairs off their layer: StairsOffLayer/RoadStairsPlain/Step1 is on layer"},
        {"DropWithoutLanding", "drop DropWithoutLanding/Gap at z = 20.0 has neither landing nor fail zone"},
    };
    for (const auto& c : cases) {
        const std::string file = Fixture(c.fixture);
        const Outcome o = CheckLevels(file);
        EXPECT_EQ(o.status, 2) << c.fixture << "\n" << o.out;
        // The message must directly follow the file's full path and a colon, which ties it to this
        // fixture.
        EXPECT_NE(o.out.find(file + ": " + c.message), std::string::npos) << c.fixture << "\n" << o.out;
        // Only the broken rule: the rest of the fixture is a sound little track.
        if (std::string(c.fixture) != "DropWithoutLanding" && std::string(c.fixture) != "YarnWithoutColour") {
            // One newline means one reported line, so a second complaint about the same fixture
            // fails here.
            EXPECT_EQ(std::count(o.out.begin(), o.out.end(), '\n'), 1) << c.fixture << "\n" << o.out;
        }
    }
}

TEST(CheckLevels, SeveralFilesReportPerFileAndFailTogether) {
    LOOM_SKIP_WITHOUT_CHILD_PROCESSES();
    // The broken file is named first, so the ok line for Level01 also shows that checking goes on
    // after a rejection.
    const Outcome o = CheckLevels(Fixture("UnknownTag") + " levels/Level01.json");
    // One rejected file is enough for status 2, even though the other passes.
    EXPECT_EQ(o.status, 2);
    EXPECT_NE(o.out.find("Level01.json: ok"), std::string::npos) << o.out;
    EXPECT_NE(o.out.find("UnknownTag.json: /children/2/tag: unknown tag"), std::string::npos) << o.out;
}

}  // namespace
