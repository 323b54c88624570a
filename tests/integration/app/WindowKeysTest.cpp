// Escape or Q closes the window as its close button does, whatever plays in it: under Xvfb, with the bot
// playing a long run, a key pressed once the window is there ends the program with status 0 and the
// run's progress saved. (The timeout only keeps a failure from hanging the suite.)
#include <gtest/gtest.h>

#include <cstdlib>
#include <string>

#include "tests/integration/app/ProgramTest.h"

namespace loomline::testing {
namespace {

using WindowKeys = ProgramTest;

TEST_F(WindowKeys, EscapeOrQClosesTheWindow) {
    if (std::system("command -v xvfb-run >/dev/null 2>&1 && command -v xdotool >/dev/null 2>&1") != 0)
        GTEST_SKIP() << "no xvfb-run or xdotool";
    for (const std::string key : {"Escape", "q"}) {
        const std::string store = Path(key + ".db");
        // As in the other window tests, the sanitizer's leak check is off for the window's GL libraries.
        const std::string program = "ASAN_OPTIONS=detect_leaks=0 " + std::string(LOOM_EXE) +
                                    " --bot --frames 1000000 --store " + store + " >" + Path(key + ".log") + " 2>&1";
        // The program's status, not xvfb-run's (which may fail to tidy up when several run at once).
        const Outcome o = RunCommand("timeout 120 xvfb-run -a sh -c '" + program +
                                     " & p=$!; xdotool search --sync --name Loomline >/dev/null; xdotool key " + key +
                                     "; wait $p; echo $? >" + Path(key + ".status") + "'");
        EXPECT_EQ(ReadFile(Path(key + ".status")), "0\n") << key << "\n" << o.out << ReadFile(Path(key + ".log"));
        EXPECT_NE(Rows(store, "SELECT key FROM entries WHERE key = 'seed'"), "") << key << ": the run's level was saved";
    }
}

}  // namespace
}  // namespace loomline::testing
