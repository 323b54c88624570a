// Installing what a run needs in its own engine context, loading the scene, quitting once.
#include "game/flow/GameSession.h"

#include <filesystem>
#include <fstream>
#include <iterator>

#include "platform/data/AssetDatabase.h"
#include "platform/data/DataError.h"
#include "platform/data/SceneLoader.h"
#include "platform/data/SceneManager.h"
#include "platform/services/AnalyticsDelivery.h"
#include "platform/services/AnalyticsService.h"
#include "platform/services/Haptics.h"
#include "platform/tween/Tweens.h"

namespace loomline {

// A new context starts from nothing: time at zero, no input, no quit request, fresh services.
GameSession::GameSession(GameSessionSetup setup) : store_(std::move(setup.store)), sceneName_(setup.scene) {
    context_.MakeCurrent();
    loom::Application::setPlatform(setup.platform);
    loom::Screen::SetSize(setup.screenWidth, setup.screenHeight);
    loom::KeyValueStore::SetMain(store_.get());
    loom::Haptics::SetBackend(setup.haptics);
    loom::AnalyticsService::SetSink(setup.analytics);
    loom::AnalyticsDelivery::SetActive(setup.delivery);
}

// The scene and a scene still loading go while the context is there; the context last.
GameSession::~GameSession() {
    context_.MakeCurrent();
    Quit();
    systems_.reset();
    engine_.reset();
    scene_.reset();
    loom::SceneManager::Reset();
}

bool GameSession::done() const {
    loom::EngineContext::Using mine(context_);
    return quit_ || loom::Application::quitRequested();
}

bool GameSession::Load(std::string& error) {
    context_.MakeCurrent();
    try {
        return Load(loom::AssetDatabase::Main(), error);
    } catch (const loom::DataError& e) {  // the shipped assets' layer table, read when they are first opened
        error = e.what();
        return false;
    }
}

bool GameSession::Load(loom::AssetDatabase& assets, std::string& error) {
    context_.MakeCurrent();
    try {
        scene_ = LoadScene(assets);
    } catch (const loom::DataError& e) {
        error = e.what();
        return false;
    }
    assets_ = &assets;
    engine_ = std::make_unique<loom::Engine>(*scene_);
    systems_ = std::make_unique<GameSystems>(*engine_, *scene_);
    return true;
}

void GameSession::Frame(double seconds) {
    context_.MakeCurrent();
    if (assets_) loom::SceneManager::Step(*assets_);
    engine_->RunFrame(seconds);
    if (std::unique_ptr<loom::AsyncSceneLoad> load = loom::SceneManager::TakeReady()) {
        Activate(load->path());
        load->MarkDone();
    }
}

// Between two frames: the running scene is destroyed with its engine and systems, then the loaded one
// is built (every asset it names was loaded in the frames before) and runs from the next frame on.
void GameSession::Activate(const std::string& path) {
    systems_.reset();
    engine_.reset();
    scene_.reset();
    loom::Tweens::KillAll();
    try {
        scene_ = loom::SceneLoader::Load(*assets_, path);
    } catch (const loom::DataError& e) {
        error_ = e.what();
        quit_ = true;
        // An empty scene lets the engine and systems still be built, so the accessors stay usable
        // while done() reports the end.
        scene_ = std::make_unique<loom::Scene>("Empty");
    }
    engine_ = std::make_unique<loom::Engine>(*scene_);
    systems_ = std::make_unique<GameSystems>(*engine_, *scene_);
    for (loom::EngineSystem* s : shapeSystems_) systems_->Add(s);
}

std::unique_ptr<loom::Scene> GameSession::LoadScene(loom::AssetDatabase& assets) {
    const std::filesystem::path p(sceneName_);
    const bool file = p.is_absolute() || (!assets.Exists(sceneName_) && std::filesystem::is_regular_file(p));
    if (!file) return loom::SceneLoader::Load(assets, sceneName_);
    std::error_code ec;
    if (std::filesystem::is_directory(p, ec)) throw loom::DataError(p.string(), "", "is a folder, expected a scene file");
    if (std::filesystem::exists(p, ec) && !std::filesystem::is_regular_file(p, ec))
        throw loom::DataError(p.string(), "", "is not a regular file, expected a scene file");
    if (!std::filesystem::is_regular_file(p, ec)) throw loom::DataError(p.string(), "", "no such scene file");
    auto scene = std::make_unique<loom::Scene>(p.stem().string());
    std::ifstream in(p, std::ios::binary);
    const std::string text((std::istreambuf_iterator<char>(in)), std::istreambuf_iterator<char>());
    loom::SceneLoader::LoadText(assets, text, p.string(), *scene);
    return scene;
}

void GameSession::AddSystem(loom::EngineSystem* system) {
    context_.MakeCurrent();
    shapeSystems_.push_back(system);
    systems_->Add(system);
}

void GameSession::Quit() {
    context_.MakeCurrent();
    if (quit_ || !engine_) return;
    quit_ = true;
    engine_->Quit();
}

}  // namespace loomline
