// The program out of its source tree: installed with `cmake --install` into a prefix and started from
// another folder, it reads the assets installed beside it; without them it says where it looked and how
// to name them; --assets names them.
#include <gtest/gtest.h>

#include <string>

#include "tests/integration/app/ProgramTest.h"

namespace loomline::testing {
namespace {

using Install = ProgramTest;

TEST_F(Install, TheInstalledProgramFindsItsAssetsOrSaysWhereItLooked) {
    const std::string prefix = Path("prefix");
    const Outcome installed =
        RunCommand(std::string(LOOM_CMAKE) + " --install " + LOOM_BINARY_DIR + " --prefix " + prefix + " >/dev/null");
    ASSERT_EQ(installed.status, 0) << installed.out;
    fs::create_directory(dir / "elsewhere");
    const std::string program = "cd " + Path("elsewhere") + " && " + prefix + "/bin/loomline ";
    const std::string assets = prefix + "/share/loomline/assets";

    const Outcome checked = RunCommand(program + "--check-levels");
    EXPECT_EQ(checked.status, 0) << checked.out;
    EXPECT_EQ(checked.out.rfind(assets + "/scenes/Game.json: ok", 0), 0u) << checked.out;

    const Outcome played = RunCommand(program + "--headless --bot --levels 1 --store " + Path("store.db"));
    EXPECT_EQ(played.status, 0) << played.out;
    EXPECT_EQ(Rows(Path("store.db"), "SELECT ival FROM entries WHERE key = 'Stats_MaxFinishedLevel'"), "1\n");

    fs::rename(assets, Path("moved-assets"));
    const Outcome lost = RunCommand(program + "--headless --frames 10 --store " + Path("lost.db"));
    EXPECT_EQ(lost.status, 2);
    EXPECT_EQ(lost.out, "loomline: no assets folder: looked for assets in the working folder (" + Path("elsewhere") +
                            "), beside the program and above it (from " + prefix + "/bin); name it with --assets DIR\n");
    EXPECT_FALSE(fs::exists(Path("lost.db"))) << "nothing was written";

    const Outcome named = RunCommand(program + "--assets " + Path("moved-assets") + " --headless --frames 10 --store " +
                                     Path("named.db"));
    EXPECT_EQ(named.status, 0) << named.out;
}

}  // namespace
}  // namespace loomline::testing
