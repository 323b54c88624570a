// ProgramSession: the game session as the command line asks for it, the same in every shape — the store
// file (--store, else the user's data folder), the assets folder (--assets), the scene (--scene), the
// screen size, and the input: the bot (--bot), else a script (--input), else the shape's own device (the
// window's mouse and keys; none headless). --record writes down whatever plays. A run that plays a
// script or the bot has fixed 1/60 s frames in every shape, so a window or a screenshot shows exactly
// the run the headless shape plays.
#pragma once

#include <filesystem>
#include <functional>
#include <memory>
#include <optional>
#include <string>

#include "app/ShapeOptions.h"
#include "game/bot/Bot.h"
#include "game/flow/GameSession.h"
#include "platform/core/Subscriptions.h"
#include "platform/input/InputRecorder.h"
#include "platform/input/ScriptedInput.h"
#include "app/LevelTemplateGate.h"
#include "app/ProgressWatch.h"
#include "platform/services/AnalyticsDelivery.h"
#include "platform/storage/StoreLock.h"

namespace loomline::app {

// What a shape brings of its own; all of it optional.
struct ShapeDevices {
    loom::InputSource* input = nullptr;        // the device's input when nothing else plays; null: none
    loom::HapticsBackend* haptics = nullptr;   // null: the engine's recorder
    // Opens the store at the resolved --store path; empty: the SQLite store (WAL) at that path.
    std::function<std::unique_ptr<loom::KeyValueStore>(const std::filesystem::path&)> openStore;
    // The transport to analytics collectors, when any is configured; empty: libcurl (the desktop).
    std::function<std::unique_ptr<loom::HttpPoster>()> httpPoster;
};

class ProgramSession {
public:
    // Opens everything for a game on a `platform` screen of the given size (--platform overrides it).
    // 0, or 2 after printing the one line that says what was wrong (bad data, a bad script, a record
    // file that cannot be made, a store that names a folder or that another running game holds; neither
    // is touched); the shape then stops without running a frame.
    int Open(const ShapeOptions& options, loom::RuntimePlatform platform, int screenWidth, int screenHeight,
             ShapeDevices devices = {});

    // The frames are the input's own (a script or the bot), not the clock's.
    bool fixedFrames() const { return (bot_ && !botHand_) || script_; }
    // Whether the run is over: the game quit, the bot finished the --levels runs asked for, or SIGINT or
    // SIGTERM asked it to stop.
    bool done() const;
    // Runs the bot finished, when it plays.
    int botRuns() const { return bot_ ? bot_->finishedRuns() : 0; }
    // One frame of `seconds`, then the lines of the runs the bot finished in it: after the frame's
    // store commit, so a line never tells of a run the store does not hold yet. A bot's session that
    // makes no progress for a long stretch ends there, as a failure, with one line (ProgressWatch).
    void Frame(double seconds);
    // A shape's drawing system, after the input.
    void AddSystem(loom::EngineSystem* system) { session_->AddSystem(system); }
    // The game's quit and the last commit, then a few seconds for analytics collectors to take what waits
    // (what they don't stays in the store's outbox for the next start), then the recorder's last line. The exit status: 0; 2 after
    // the one line of a scene that failed to build when the running one handed over to it (the entry
    // scene loading the game), as Open says it for a scene loaded directly; else 1 after one line on
    // stderr when progress could not be saved (how many changed values are lost) or the recording could
    // not be written whole, and 1 after the bot's session was given up for making no progress.
    int Close();

    GameSession& game() { return *session_; }

private:
    std::string OpenStore(const ShapeOptions& options, const ShapeDevices& devices, GameSessionSetup& setup);
    bool RefusedTemplates();
    std::string AddEditor(const ShapeOptions& options);
    // The editor saved its track: the file is checked as --check-levels checks it ("ok", or what
    // breaks the rules, one line each).
    void OnTrackSaved(std::string file, bool saved);
    // The editor hands a tried run to the bot (or plays it by hand), and takes the bot's hand back.
    void OnTrialStarted(bool withBot);
    void OnTrialEnded();
    std::string OpenAnalytics(const ShapeOptions& options, ShapeDevices& devices, GameSessionSetup& setup);

    // Held for the whole run, so no second game opens the same store; released when the process ends.
    std::unique_ptr<loom::StoreLock> lock_;
    std::filesystem::path storePath_;
    // Declared before the session, so they outlive its quit.
    std::unique_ptr<Bot> bot_;
    std::optional<loom::ScriptedInput> script_;
    std::unique_ptr<loom::InputRecorder> recorder_;
    std::unique_ptr<loom::AnalyticsDelivery> delivery_;
    bool gdprRequired_ = false;
    std::unique_ptr<GameSession> session_;
    bool botHand_ = false;  // the bot only plays the editor's tried runs, beside the keys' source
    int levels_ = -1;
    std::vector<std::string> finishedRuns_;  // the bot's lines for this frame's runs, said after its commit
    ProgressWatch watch_;
    bool stuck_ = false;
    LevelTemplateGate gate_;
    bool refused_ = false;  // the scene handed over to has a level template that breaks the rules
    loom::Subscriptions editorEvents_;  // the editor's saves and tried runs, while the session runs
};

}  // namespace loomline::app
