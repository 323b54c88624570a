// The log keeps the game's colour tags in its record and shows them as colours only on a terminal.
#include <gtest/gtest.h>

#include "platform/core/Log.h"

namespace loom {
namespace {

// Sends messages through the static Log and reads them back from its record, then checks
// separately how Render turns colour tags into plain or terminal text. The console mode, the
// record and the recording switch are shared by the whole program, so the tests that look at the
// record silence the console and clear old entries first.
TEST(Log, RecordKeepsTagsVerbatim) {
    Log::SetConsole(Log::ConsoleMode::Silent);
    Log::ClearRecord();
    Log::Info("<color='cyan'>GameMotor.StartGame</color>");
    Log::Warningf("{} {}", "Sonleveli", "yüklüyorum");
    ASSERT_EQ(Log::Record().size(), 2u);
    EXPECT_EQ(Log::Record()[0].text, "<color='cyan'>GameMotor.StartGame</color>");
    EXPECT_EQ(Log::Record()[1].level, LogLevel::Warning);
    EXPECT_EQ(Log::Find("yüklüyorum"), 1u);
    // The search starts at entry 1 and so misses the match in entry 0; no match is reported as the
    // largest size_t.
    EXPECT_EQ(Log::Find("StartGame", 1), static_cast<std::size_t>(-1));
}

TEST(Log, ConsoleStripsOrColoursTags) {
    struct Case { const char* tagged; bool ansi; const char* shown; };
    const Case cases[] = {
        {"<color='cyan'>GameMotor.PrepareNewGame</color>", false, "GameMotor.PrepareNewGame"},
        {"<color='white'>GameMotor.SetState</color>: PLAYING", false, "GameMotor.SetState: PLAYING"},
        {"<color=\"purple\">LevelEventsManager OnLevelFailed</color>", false, "LevelEventsManager OnLevelFailed"},
        {"<color='cyan'>A</color> b", true, "\x1b[36mA\x1b[0m b"},
        {"no tags, a < b", false, "no tags, a < b"},
        {"<color='cyan'unclosed", false, "<color='cyan'unclosed"},
    };
    for (const Case& c : cases) EXPECT_EQ(Log::Render(c.tagged, c.ansi), c.shown) << c.tagged;
}

TEST(Log, ProgramMayTurnTheRecordOff) {
    Log::SetConsole(Log::ConsoleMode::Silent);
    Log::ClearRecord();
    Log::SetRecording(false);
    Log::Info("not kept");
    // Recording must go back on here, both for the next message and for later tests.
    Log::SetRecording(true);
    Log::Info("kept");
    ASSERT_EQ(Log::Record().size(), 1u);
    EXPECT_EQ(Log::Record()[0].text, "kept");
}

}  // namespace
}  // namespace loom
