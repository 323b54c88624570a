// GameSession: one run of the game in this process, for every shape of the program, the whole-run tests
// and the benchmarks alike. It owns the engine context the run works in (time, input, the screen, the
// platform, the scene's look, the lists of live objects, the game's single instances and class-wide
// events), so a second session in the same process, one after the other or side by side, starts from
// nothing and never sees this one's state: no reset is needed either way. Every call into a session
// makes its context current and leaves it so, so what a shape or a test reads between two frames is
// that session's; code that holds two sessions reads the other one's through its context().
//
// Constructing a session installs in its context: the main store (owned by the session), the haptics
// backend and the analytics sink (not owned; null keeps the engine's recorder and the local event log),
// the running platform and the screen size. Load() then loads the game scene, checking every asset it
// needs, and builds the engine with the game's systems (physics, particles, tweens, visibility, the
// store's commit last).
//
// The frame step: Frame() runs one frame. A shape calls it from whatever drives it — a loop of fixed
// 1/60 s frames headless, the window's paced loop, the browser's main-loop callback — and stops when
// done() says so or it has had enough. Quit() runs the game's quit callbacks and the last commit, once;
// the destructor quits if that was not done; its context goes with it (the process's own is current
// again if this one was).
//
// Systems added with AddSystem (input sources, drawing, a recorder) are not owned: they must outlive the
// session, or at least its Quit(), which still runs them. When a scene load activates (the entry scene
// handing over to the game scene), the old scene goes with its engine and game systems, and the new one
// gets fresh ones, with the shape's systems added again in their order.
#pragma once

#include <memory>
#include <string>
#include <vector>

#include "game/flow/GameSystems.h"
#include "platform/core/Application.h"
#include "platform/core/EngineContext.h"
#include "platform/core/Engine.h"
#include "platform/core/Scene.h"
#include "platform/input/Screen.h"
#include "platform/storage/KeyValueStore.h"

namespace loom {
class AnalyticsDelivery;
class AnalyticsSink;
class AssetDatabase;
class HapticsBackend;
}  // namespace loom

namespace loomline {

struct GameSessionSetup {
    std::unique_ptr<loom::KeyValueStore> store;  // required: the save store, made the main one
    loom::HapticsBackend* haptics = nullptr;     // null: the engine's recorder
    loom::AnalyticsSink* analytics = nullptr;    // null: the local event log in the data folder
    loom::AnalyticsDelivery* delivery = nullptr; // null: nothing is sent to collectors
    loom::RuntimePlatform platform = loom::RuntimePlatform::Android;
    int screenWidth = loom::Screen::kDefaultWidth, screenHeight = loom::Screen::kDefaultHeight;
    // An asset path, or a scene file: an absolute path, or a relative one that names no asset but a file.
    std::string scene = "scenes/Game.json";
};

class GameSession {
public:
    // Headless frames, and every frame of a shape that plays a script or the bot in step with them.
    static constexpr double kFixedFrame = 1.0 / 60.0;

    explicit GameSession(GameSessionSetup setup);
    ~GameSession();
    GameSession(const GameSession&) = delete;
    GameSession& operator=(const GameSession&) = delete;

    // Loads the scene (from `assets`, the main asset database by default) and builds the engine. On bad
    // data returns false with `error` set to the one line that names the file and the field; no frame
    // has run and nothing was written.
    bool Load(std::string& error);
    bool Load(loom::AssetDatabase& assets, std::string& error);

    // A shape's own system (input, drawing, a recorder), in the order they should run; the store's
    // commit stays the last work of a frame.
    void AddSystem(loom::EngineSystem* system);

    // One frame of `seconds` of game time. A scene load in flight (the entry scene loading the game)
    // advances before it; once that load may activate, its scene replaces the running one after it.
    void Frame(double seconds = kFixedFrame);
    // The game asked to quit (or Quit ran).
    bool done() const;
    // OnApplicationQuit on every component, then the last commit; later calls do nothing.
    void Quit();

    loom::Engine& engine() { return *engine_; }
    loom::Scene& scene() { return *scene_; }
    GameSystems& systems() { return *systems_; }
    loom::KeyValueStore& store() { return *store_; }
    // The engine state of this run; current after every call into the session.
    loom::EngineContext& context() { return context_; }

    // The one line of a scene that failed to build when it was activated ("" when none did); the
    // session is done then.
    const std::string& error() const { return error_; }

private:
    std::unique_ptr<loom::Scene> LoadScene(loom::AssetDatabase& assets);
    void Activate(const std::string& path);

    mutable loom::EngineContext context_;  // first in, last out: everything below lives in it
    std::unique_ptr<loom::KeyValueStore> store_;
    std::unique_ptr<loom::Scene> scene_;
    std::unique_ptr<loom::Engine> engine_;
    std::unique_ptr<GameSystems> systems_;
    std::string sceneName_;
    loom::AssetDatabase* assets_ = nullptr;
    std::vector<loom::EngineSystem*> shapeSystems_;  // added by the shape, kept across a scene switch
    std::string error_;
    bool quit_ = false;
};

}  // namespace loomline
