// Store, assets, scene and input from the command line.
#include "app/ProgramSession.h"

#include <cstdio>
#include <filesystem>

#include "platform/core/Log.h"
#include "platform/data/AssetDatabase.h"
#include "platform/storage/SqliteKeyValueStore.h"
#include "platform/storage/StoreLocation.h"

namespace loomline::app {

namespace {
// The program's folder in the user's data folder, where the store lives unless --store says otherwise.
constexpr std::string_view kStoreFolder = "loomline";
}  // namespace

int ProgramSession::Open(const ShapeOptions& options, loom::RuntimePlatform platform, int screenWidth,
                         int screenHeight, ShapeDevices devices) {
    if (!options.assetsDir.empty()) {
        if (!std::filesystem::is_directory(options.assetsDir)) {
            std::fprintf(stderr, "--assets: no such folder: %s\n", options.assetsDir.c_str());
            return 2;
        }
        loom::AssetDatabase::SetMain(std::make_unique<loom::AssetDatabase>(options.assetsDir));
    }
    const std::filesystem::path storePath = loom::StoreLocation::Resolve(options.storePath, kStoreFolder);
    loom::Application::setDataPath(storePath.has_parent_path() ? storePath.parent_path().string() : ".");
    GameSessionSetup setup;
    if (devices.openStore) setup.store = devices.openStore(storePath);
    else setup.store = std::make_unique<loom::SqliteKeyValueStore>(storePath);
    setup.haptics = devices.haptics;
    setup.platform = options.platform.value_or(platform);
    setup.screenWidth = screenWidth;
    setup.screenHeight = screenHeight;
    setup.scene = options.scene;
    session_ = std::make_unique<GameSession>(std::move(setup));
    std::string error;
    if (!session_->Load(error)) {
        std::fprintf(stderr, "%s\n", error.c_str());
        return 2;
    }
    try {
        if (!options.inputFile.empty()) script_.emplace(loom::ScriptedInput::FromFile(options.inputFile));
        if (!options.recordFile.empty()) recorder_ = std::make_unique<loom::InputRecorder>(options.recordFile);
    } catch (const std::exception& e) {
        std::fprintf(stderr, "%s\n", e.what());
        return 2;
    }
    // One source publishes each frame: the bot when asked for, a script otherwise, else the device.
    if (options.bot) {
        script_.reset();
        bot_ = std::make_unique<Bot>(options.botSkill, [](const BotRunSummary& run) { loom::Log::Info(run.Line()); });
        session_->AddSystem(bot_.get());
        levels_ = options.levels;
    } else if (script_) {
        session_->AddSystem(&*script_);
    } else if (devices.input) {
        session_->AddSystem(devices.input);
    }
    if (recorder_) session_->AddSystem(recorder_.get());
    return 0;
}

bool ProgramSession::done() const {
    return session_->done() || (bot_ && levels_ > 0 && bot_->finishedRuns() >= levels_);
}

void ProgramSession::Close() {
    if (session_) session_->Quit();
    if (recorder_) recorder_->Close();
}

}  // namespace loomline::app
