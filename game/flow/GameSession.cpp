// Installing and removing the process-wide state, loading the scene, quitting once.
#include "game/flow/GameSession.h"

#include <filesystem>
#include <fstream>
#include <iterator>

#include "platform/core/Time.h"
#include "platform/data/AssetDatabase.h"
#include "platform/data/DataError.h"
#include "platform/data/SceneLoader.h"
#include "platform/data/SceneManager.h"
#include "platform/input/Input.h"
#include "platform/services/AnalyticsDelivery.h"
#include "platform/services/AnalyticsService.h"
#include "platform/services/AppEvents.h"
#include "platform/services/ProgressionAnalytics.h"
#include "platform/services/PublisherAnalytics.h"
#include "platform/services/Haptics.h"
#include "platform/tween/Tweens.h"

namespace loomline {

namespace {
// Each session starts the outside services afresh, as a new process would.
void ResetAnalyticsServices() {
    loom::PublisherAnalytics::Reset();
    loom::ProgressionAnalytics::Reset();
    loom::AppEvents::Reset();
}
}  // namespace

GameSession::GameSession(GameSessionSetup setup)
    : store_(std::move(setup.store)), previousPlatform_(loom::Application::platform()), sceneName_(setup.scene) {
    loom::Application::setPlatform(setup.platform);
    loom::Application::clearQuit();
    loom::Application::setPaused(false);
    loom::Screen::SetSize(setup.screenWidth, setup.screenHeight);
    loom::Time::Reset();
    loom::Input::Reset();
    loom::Tweens::KillAll();
    loom::KeyValueStore::SetMain(store_.get());
    loom::Haptics::SetBackend(setup.haptics);
    loom::AnalyticsService::SetSink(setup.analytics);
    loom::AnalyticsDelivery::SetActive(setup.delivery);
    ResetAnalyticsServices();
}

GameSession::~GameSession() {
    Quit();
    systems_.reset();
    engine_.reset();
    scene_.reset();
    loom::Tweens::KillAll();
    loom::SceneManager::Reset();
    loom::Input::Reset();
    loom::AnalyticsService::SetSink(nullptr);
    loom::AnalyticsDelivery::SetActive(nullptr);
    ResetAnalyticsServices();
    loom::Haptics::SetBackend(nullptr);
    loom::KeyValueStore::SetMain(nullptr);
    loom::Application::setPaused(false);
    loom::Application::setPlatform(previousPlatform_);
}

bool GameSession::Load(std::string& error) {
    try {
        return Load(loom::AssetDatabase::Main(), error);
    } catch (const loom::DataError& e) {  // the shipped assets' layer table, read when they are first opened
        error = e.what();
        return false;
    }
}

bool GameSession::Load(loom::AssetDatabase& assets, std::string& error) {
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
    shapeSystems_.push_back(system);
    systems_->Add(system);
}

void GameSession::Quit() {
    if (quit_ || !engine_) return;
    quit_ = true;
    engine_->Quit();
}

}  // namespace loomline
