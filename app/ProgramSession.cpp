// Store, assets, scene and input from the command line.
#include "app/ProgramSession.h"
#include "app/AssetsFolder.h"
#include "app/StopSignals.h"
#include "game/level/editor/TinyLevelEditor.h"
#include "game/level/validator/LevelValidator.h"

#include <algorithm>
#include <cstdio>
#include <filesystem>
#include <fstream>
#include <iterator>

#include "platform/core/Log.h"
#include "platform/core/Scene.h"
#include "platform/data/AssetDatabase.h"
#include "platform/data/DataError.h"
#include "platform/data/TemplateLoader.h"
#include "platform/services/AnalyticsSettings.h"
#include "platform/services/PublisherAnalytics.h"
#ifndef __EMSCRIPTEN__
#include "platform/services/CurlHttpPoster.h"
#endif
#include "platform/storage/SqliteKeyValueStore.h"
#include "platform/storage/StoreLocation.h"
#include "platform/ui/Font.h"

namespace loomline::app {

namespace {
// The program's folder in the user's data folder, where the store lives unless --store says otherwise.
constexpr std::string_view kStoreFolder = "loomline";
constexpr std::string_view kEditorTemplate = "prefabs/level/LevelEditor.json";
// How long quitting waits for collectors to take the last events.
constexpr double kQuitFlushSeconds = 3.0;
}  // namespace

int ProgramSession::Open(const ShapeOptions& options, loom::RuntimePlatform platform, int screenWidth,
                         int screenHeight, ShapeDevices devices) {
    // What no shape can start without, checked before the store is touched: the assets folder, its
    // layer table (read when it is opened) and the font (read by the first text drawn, which would be
    // too late).
    if (const int status = UseAssetsFolder(options.assetsDir)) return status;
    try {
        loom::Font::Default();
    } catch (const loom::DataError& e) {
        std::fprintf(stderr, "%s\n", e.what());
        return 2;
    }
    GameSessionSetup setup;
    if (std::string error = OpenAnalytics(options, devices, setup); !error.empty()) {
        std::fprintf(stderr, "%s\n", error.c_str());
        return 2;
    }
    if (std::string error = OpenStore(options, devices, setup); !error.empty()) {
        std::fprintf(stderr, "%s\n", error.c_str());
        return 2;
    }
    setup.haptics = devices.haptics;
    // The editing tool reads the mouse only inside the editor.
    setup.platform = options.platform.value_or(options.editor ? loom::RuntimePlatform::Editor : platform);
    setup.screenWidth = screenWidth;
    setup.screenHeight = screenHeight;
    setup.scene = options.scene;
    session_ = std::make_unique<GameSession>(std::move(setup));
    loom::PublisherAnalytics::SetGdprRequired(gdprRequired_);
    std::string error;
    if (!session_->Load(error)) {
        std::fprintf(stderr, "%s\n", error.c_str());
        return 2;
    }
    if (RefusedTemplates()) return 2;
    if (options.editor) {
        if (const std::string why = AddEditor(options); !why.empty()) {
            std::fprintf(stderr, "%s\n", why.c_str());
            return 2;
        }
    }
    try {
        if (!options.inputFile.empty()) script_.emplace(loom::ScriptedInput::FromFile(options.inputFile));
        if (!options.recordFile.empty()) recorder_ = std::make_unique<loom::InputRecorder>(options.recordFile);
    } catch (const std::exception& e) {
        std::fprintf(stderr, "%s\n", e.what());
        return 2;
    }
    // One source publishes each frame: the bot when asked for, a script otherwise, else the device.
    // Beside the editor the keys stay with the script or the device, and the bot is a second hand that
    // plays the tried runs handed to it (B, or P with --bot).
    if (options.bot || options.editor) {
        bot_ = std::make_unique<Bot>(
            options.botSkill, [this](const BotRunSummary& run) { finishedRuns_.push_back(run.Line()); }, options.botSeed);
        if (options.bot) levels_ = options.levels;
    }
    if (options.bot && !options.editor) {
        script_.reset();
        session_->AddSystem(bot_.get());
    } else if (script_) {
        session_->AddSystem(&*script_);
    } else if (devices.input) {
        session_->AddSystem(devices.input);
    }
    if (options.editor) {
        botHand_ = true;
        bot_->BecomeHand();
        session_->AddSystem(bot_.get());
    }
    if (recorder_) session_->AddSystem(recorder_.get());
    return 0;
}

// The store is refused, untouched, when it names a folder, a file in a folder that is not there, or
// another running game holds it. The data
// folder (for the analytics log) is the store's; with no store file there is none, and nothing is written.
std::string ProgramSession::OpenStore(const ShapeOptions& options, const ShapeDevices& devices,
                                      GameSessionSetup& setup) {
    storePath_ = loom::StoreLocation::Resolve(options.storePath, kStoreFolder);
    const std::string& path = storePath_.string();
    const std::string option = options.storePath.empty() ? "" : "--store: ";
    std::error_code ec;
    if (!path.empty() && std::filesystem::is_directory(storePath_, ec))
        return option + path + ": is a folder, expected a store file (such as " + (storePath_ / "store.db").string() + ")";
    // A store named on the command line goes into a folder that is there; only the user's data folder
    // is made when missing.
    if (!options.storePath.empty()) {
        const std::filesystem::path folder = storePath_.has_parent_path() ? storePath_.parent_path() : ".";
        if (!std::filesystem::is_directory(folder, ec))
            return option + path + ": no such folder " + folder.string() + ", expected a store file in an existing folder";
    }
    if (!path.empty()) {
        lock_ = std::make_unique<loom::StoreLock>(storePath_);
        // The store as it was named, and the file it is when that name was a link: what the player
        // looks for is the other game on that store, not our lock file.
        if (lock_->state() == loom::StoreLock::State::InUse) {
            const std::string real = lock_->store().string();
            return option + path + ": the store" + (real == path ? "" : " (" + real + ")") +
                   " is in use by another running game; close that game first, one game at a time";
        }
    }
    loom::Application::setDataPath(path.empty() ? "" : storePath_.has_parent_path() ? storePath_.parent_path().string() : ".");
    if (devices.openStore) setup.store = devices.openStore(storePath_);
    else setup.store = std::make_unique<loom::SqliteKeyValueStore>(storePath_);
    if (lock_) lock_->HoldStore();
    return {};
}

// The tool's object, as its template in the assets sets it up, cloned into the running game scene.
std::string ProgramSession::AddEditor(const ShapeOptions& options) {
    loom::GameObject* editor = nullptr;
    try {
        editor = session_->scene().Instantiate(*loom::AssetDatabase::Main().LoadTemplate(kEditorTemplate));
    } catch (const loom::DataError& e) {
        return e.what();
    }
    auto* tool = editor->GetComponent<TinyLevelEditor>();
    if (!tool) return std::string(kEditorTemplate) + ": expected a TinyLevelEditor on its root";
    tool->saveToPath = options.saveTo;
    tool->botPlaysTrials = options.bot;
    if (!options.editLevel.empty()) {
        try {
            std::ifstream in(options.editLevel, std::ios::binary);
            const std::string text{std::istreambuf_iterator<char>(in), {}};
            loom::AssetDatabase& assets = loom::AssetDatabase::Main();
            tool->openedTemplate = loom::TemplateLoader::LoadText(assets, text, options.editLevel, assets.templates());
        } catch (const loom::DataError& e) {
            return e.what();
        }
    }
    editorEvents_ += TinyLevelEditor::OnTrackSaved->Add(this, &ProgramSession::OnTrackSaved);
    editorEvents_ += TinyLevelEditor::OnTrialStarted->Add(this, &ProgramSession::OnTrialStarted);
    editorEvents_ += TinyLevelEditor::OnTrialEnded->Add(this, &ProgramSession::OnTrialEnded);
    return {};
}

void ProgramSession::OnTrialStarted(bool withBot) {
    if (bot_) bot_->HandOver(withBot);
}

void ProgramSession::OnTrialEnded() {
    if (bot_) bot_->HandOver(false);
}

void ProgramSession::OnTrackSaved(std::string file, bool saved) {
    if (!saved) return;
    std::fflush(stdout);  // the editor's line first
    RunLevelValidator({file});
}

// settings/Analytics.json (the assets', or the file the shape names in its place), then --collector.
// With a collector, events wait in the store's outbox and a transport takes them there; without, they go
// to the local record only, as the session's default sink.
std::string ProgramSession::OpenAnalytics(const ShapeOptions& options, ShapeDevices& devices, GameSessionSetup& setup) {
    loom::AnalyticsSettings settings;
    try {
        if (options.analyticsSettings.empty()) {
            settings = loom::AnalyticsSettings::Load(loom::AssetDatabase::Main());
        } else {
            std::ifstream in(options.analyticsSettings, std::ios::binary);
            const std::string text{std::istreambuf_iterator<char>(in), {}};
            settings = loom::AnalyticsSettings::Parse(text, options.analyticsSettings);
        }
    } catch (const loom::DataError& e) {
        return e.what();
    }
    for (const std::string& value : options.collectors)
        if (std::string error = settings.ApplyCollectorOption(value); !error.empty()) return error;
    gdprRequired_ = settings.gdprRequired;
    if (!settings.AnyCollector()) return {};
    std::unique_ptr<loom::HttpPoster> poster;
    if (devices.httpPoster) poster = devices.httpPoster();
#ifndef __EMSCRIPTEN__
    else poster = std::make_unique<loom::CurlHttpPoster>();
#endif
    if (!poster) return "analytics: this shape of the program has no way to reach a collector";
    delivery_ = std::make_unique<loom::AnalyticsDelivery>(std::move(settings), std::move(poster));
    setup.analytics = delivery_.get();
    setup.delivery = delivery_.get();
    return {};
}

// Said once per problem; true when there was one.
bool ProgramSession::RefusedTemplates() {
    const std::vector<std::string> problems = gate_.CheckNewScene();
    for (const std::string& line : problems) std::fprintf(stderr, "%s\n", line.c_str());
    return !problems.empty();
}

bool ProgramSession::done() const {
    return refused_ || stuck_ || session_->done() || StopSignal() != 0 ||
           (bot_ && levels_ > 0 && bot_->finishedRuns() >= levels_);
}

void ProgramSession::Frame(double seconds) {
    session_->Frame(seconds);
    for (const std::string& line : finishedRuns_) loom::Log::Info(line);
    finishedRuns_.clear();
    // A scene handed over in this frame builds its first level in the next one.
    if (!refused_ && RefusedTemplates()) refused_ = true;
    // A designer may edit for as long as they like; only a bot that plays on its own can be stuck.
    if (bot_ && !botHand_ && !stuck_ && watch_.Stalled(seconds)) {
        stuck_ = true;
        std::fprintf(stderr, "%s\n", watch_.Why().c_str());
    }
}

int ProgramSession::Close() {
    int status = 0;
    editorEvents_.Clear();
    if (session_) {
        // A scene the running one handed over to (the entry scene loading the game) that failed to
        // build: the same line and status as when it is loaded directly.
        if (!session_->error().empty()) {
            std::fprintf(stderr, "%s\n", session_->error().c_str());
            status = 2;
        }
        if (stuck_) status = std::max(status, 1);  // its line was said when it stopped
        if (refused_) status = 2;                   // and so were these
        session_->Quit();
        loom::KeyValueStore& store = session_->store();
        store.Commit();  // one more try for what a failing frame left
        if (delivery_ && !delivery_->Flush(kQuitFlushSeconds))
            loom::Log::Infof("Analytics: {} events wait in the outbox for the next start", delivery_->Waiting());
        if (const std::size_t unsaved = store.UnsavedChangeCount(); unsaved > 0) {
            std::fprintf(stderr, "loomline: store %s: %zu changed value%s could not be saved and %s lost\n",
                         storePath_.empty() ? "(none)" : storePath_.c_str(), unsaved, unsaved == 1 ? "" : "s",
                         unsaved == 1 ? "is" : "are");
            status = std::max(status, 1);
        }
    }
    if (recorder_ && !recorder_->Close()) {
        std::fprintf(stderr, "loomline: --record %s\n", recorder_->error().c_str());
        status = std::max(status, 1);
    }
    return status;
}

}  // namespace loomline::app
