// Fuzzing the game scene: arbitrary bytes are loaded as the game's scene file (with the shipped assets
// folder behind it, so its templates, levels and materials are real) and, when the scene loads, played
// by the bot for a few hundred headless frames from a fresh store in memory. Every input must end in
// one DataError at load or in frames that run; a crash, a hang, a leak, undefined behaviour or any other
// exception is a bug. Seeds: tests/fuzz/corpus_game (the shipped scene and a few small variants).
//
//   fuzz_game_scene -max_len=16384 -timeout=30 NEW_DIR tests/fuzz/corpus_game
#include <unistd.h>

#include <cstddef>
#include <cstdint>
#include <cstdio>
#include <filesystem>
#include <memory>
#include <string>

#include "game/bot/Bot.h"
#include "game/flow/GameSession.h"
#include "platform/core/Application.h"
#include "platform/core/Log.h"
#include "platform/storage/MemoryKeyValueStore.h"
#include "tests/support/GameRun.h"

namespace {

constexpr int kFrames = 300;

// The scene is read from a file, as the program reads --scene; one file per fuzzing process.
const std::filesystem::path& ScenePath() {
    static const std::filesystem::path path =
        std::filesystem::temp_directory_path() / ("loomline-fuzz-scene-" + std::to_string(getpid()) + ".json");
    return path;
}

}  // namespace

extern "C" int LLVMFuzzerInitialize(int*, char***) {
    loom::Log::SetConsole(loom::Log::ConsoleMode::Silent);
    loom::Log::SetRecording(false);
    loom::Application::setAssetsPath(std::string(LOOM_SOURCE_DIR) + "/assets");
    loom::Application::setDataPath("");  // the analytics log writes nothing
    return 0;
}

extern "C" int LLVMFuzzerTestOneInput(const std::uint8_t* data, std::size_t size) {
    {
        std::FILE* f = std::fopen(ScenePath().c_str(), "wb");
        if (!f) return 0;
        const bool written = std::fwrite(data, 1, size, f) == size;
        if (std::fclose(f) != 0 || !written) return 0;
    }
    loomline::testing::QuietHaptics haptics;
    loomline::testing::QuietAnalytics analytics;
    loomline::Bot bot(1.0f, [](const loomline::BotRunSummary&) {});  // outlives the session's quit
    loomline::GameSessionSetup setup;
    setup.store = std::make_unique<loom::MemoryKeyValueStore>();
    setup.haptics = &haptics;
    setup.analytics = &analytics;
    setup.scene = ScenePath().string();
    loomline::GameSession session(std::move(setup));
    std::string error;
    if (!session.Load(error)) return 0;  // refused in one line: that is a correct outcome
    session.AddSystem(&bot);
    for (int i = 0; i < kFrames && !session.done(); ++i) session.Frame();
    session.Quit();
    return 0;
}
