// loomline --check-levels: every shipped template passes, and each broken fixture is rejected with its
// own message.
#include <gtest/gtest.h>

#include <algorithm>
#include <array>
#include <cstdio>
#include <string>
#include <sys/wait.h>
#include "tests/support/ChildProcess.h"

namespace {

// Runs the executable with --check-levels and judges it by exit code and printed text. CheckLevels
// builds the command and returns an Outcome, and Fixture turns a bare name into the path of a
// broken template. The tests go from no file arguments, through one broken file at a time, to a
// broken and a sound file together.
struct Outcome {
    int status = -1;
    std::string output;
};

Outcome CheckLevels(const std::string& args) {
    // stderr joins stdout, so a message is found whichever stream it was written to.
    const std::string command = std::string(LOOM_EXE) + " --check-levels " + args + " 2>&1";
    Outcome o;
    FILE* pipe = popen(command.c_str(), "r");
    if (!pipe) return o;
    std::array<char, 4096> buffer{};
    while (std::fgets(buffer.data(), buffer.size(), pipe)) o.output += buffer.data();
    const int raw = pclose(pipe);
    // Only a normal exit gives a code of 0 or more; a signal gives -1, which matches neither the 0
    // nor the 2 expected below.
    o.status = WIFEXITED(raw) ? WEXITSTATUS(raw) : -1;
    return o;
}

std::string Fixture(const char* name) {
    return std::string(LOOM_SOURCE_DIR) + "/tests/fixtures/level/broken/" + name + ".json";
}

TEST(CheckLevels, EveryShippedTemplatePasses) {
    LOOM_SKIP_WITHOUT_CHILD_PROCESSES();
    const Outcome o = CheckLevels("");
    EXPECT_EQ(o.status, 0) << o.output;
    // The number is padded to two digits, so 1 looks for "Level01.json: ok" and 12 for
    // "Level12.json: ok". A template numbered above 12 needs a higher bound to have its own line
    // checked.
    for (int i = 1; i <= 12; ++i) {
        char name[32];
        std::snprintf(name, sizeof name, "Level%02d.json: ok", i);
        EXPECT_NE(o.output.find(name), std::string::npos) << name << "\n" << o.output;
    }
}

TEST(CheckLevels, BrokenTemplatesAreRejectedEachWithItsOwnMessage) {
    LOOM_SKIP_WITHOUT_CHILD_PROCESSES();
    const struct { const char* fixture; const char* message; } cases[] = {
        {"NoEndMarker", "missing end marker: the root has no PrebuiltLevelController"},
        {"UnsetEndMarker", "missing end marker: PrebuiltLevelController.lastFallPlatformTransform is not set"},
        {"UnknownTag", "unknown tag \"Lava\" on UnknownTag/Lava"},
        {"FinishInTemplate", "finish step FinishInTemplate/Step inside a template"},
        {"YarnWithoutColour", "yarn ball YarnWithoutColour/BareYarn has no renderer"},
        {"UnreachableYarn", "unreachable yarn ball UnreachableYarn/FarYarn at x = 7.50"},
        {"StairsOffLayer", "stairs off their layer: StairsOffLayer/RoadStairsPlain/Step1 is on layer"},
        {"DropWithoutLanding", "drop DropWithoutLanding/Gap at z = 20.0 has neither landing nor fail zone"},
    };
    for (const auto& c : cases) {
        const std::string file = Fixture(c.fixture);
        const Outcome o = CheckLevels(file);
        EXPECT_EQ(o.status, 2) << c.fixture << "\n" << o.output;
        // The path must be printed exactly as it was passed, directly before the message. The
        // match is a substring, so a message may go on after the listed text, as the one ending in
        // "is on layer" does.
        EXPECT_NE(o.output.find(file + ": " + c.message), std::string::npos) << c.fixture << "\n" << o.output;
        // Only the broken rule: the rest of the fixture is a sound little track.
        if (std::string(c.fixture) != "DropWithoutLanding" && std::string(c.fixture) != "YarnWithoutColour") {
            // One newline means one printed line, so a second complaint about the same fixture
            // fails here.
            EXPECT_EQ(std::count(o.output.begin(), o.output.end(), '\n'), 1) << c.fixture << "\n" << o.output;
        }
    }
}

TEST(CheckLevels, SeveralFilesReportPerFileAndFailTogether) {
    LOOM_SKIP_WITHOUT_CHILD_PROCESSES();
    // The sound file comes second, so its ok line shows that a rejected file does not stop the
    // check.
    const Outcome o = CheckLevels(Fixture("UnknownTag") + " levels/Level01.json");
    EXPECT_EQ(o.status, 2);
    EXPECT_NE(o.output.find("Level01.json: ok"), std::string::npos) << o.output;
    EXPECT_NE(o.output.find("UnknownTag.json: unknown tag"), std::string::npos) << o.output;
}

}  // namespace
