// The headless shape: the real game scene with no window, GL or audio, at fixed 1/60 s frames, so the
// same store and the same input give the same log.
#include <cstdio>
#include <memory>
#include <optional>

#include "app/GameSession.h"
#include "app/Shapes.h"
#include "game/bot/Bot.h"
#include "platform/core/Application.h"
#include "platform/core/Log.h"
#include "platform/input/InputRecorder.h"
#include "platform/input/InputScriptError.h"
#include "platform/input/ScriptedInput.h"

namespace loomline::app {

namespace {
constexpr double kFrame = 1.0 / 60.0;
// Without --frames (and without the bot's --levels), a headless run plays one minute of game time.
constexpr int kDefaultFrames = 3600;
}  // namespace

int RunHeadless(const ShapeOptions& options) {
    loom::Application::setPlatform(options.platform.value_or(loom::RuntimePlatform::Android));
    GameSession session(options);
    std::string error;
    if (!session.Load(error)) {
        std::fprintf(stderr, "%s\n", error.c_str());
        return 2;
    }
    std::optional<loom::ScriptedInput> script;
    std::unique_ptr<loom::InputRecorder> recorder;
    try {
        if (!options.inputFile.empty()) script.emplace(loom::ScriptedInput::FromFile(options.inputFile));
        if (!options.recordFile.empty()) recorder = std::make_unique<loom::InputRecorder>(options.recordFile);
    } catch (const std::exception& e) {
        std::fprintf(stderr, "%s\n", e.what());
        return 2;
    }
    // The bot is the finger when asked for; a script otherwise. Either way the recorder writes it down.
    std::unique_ptr<Bot> bot;
    if (options.bot) {
        bot = std::make_unique<Bot>(options.botSkill, [](const BotRunSummary& run) {
            loom::Log::Info(run.Line());
        });
        session.AddSystem(bot.get());
    } else if (script) {
        session.AddSystem(&*script);
    }
    if (recorder) session.AddSystem(recorder.get());

    // With the bot and --levels, the run count ends the session; --frames still bounds it when given.
    bool untilLevels = bot && options.levels > 0;
    long long frames = options.frames >= 0 ? options.frames : (untilLevels ? -1 : kDefaultFrames);
    for (long long i = 0; frames < 0 || i < frames; ++i) {
        if (loom::Application::quitRequested()) break;
        if (untilLevels && bot->finishedRuns() >= options.levels) break;
        session.engine().RunFrame(kFrame);
    }
    session.Shutdown();
    return 0;
}

}  // namespace loomline::app
