// Start-up shared by every shape: store, assets, scene, engine systems.
#include "app/GameSession.h"

#include <filesystem>
#include <fstream>
#include <iterator>

#include "platform/core/Application.h"
#include "platform/core/Log.h"
#include "platform/data/AssetDatabase.h"
#include "platform/data/DataError.h"
#include "platform/data/SceneLoader.h"
#include "platform/storage/SqliteKeyValueStore.h"
#include "platform/storage/StoreLocation.h"

namespace loomline::app {

namespace {
// The program's folder in the user's data folder, where the store lives unless --store says otherwise.
constexpr std::string_view kStoreFolder = "loomline";
}  // namespace

GameSession::GameSession(const ShapeOptions& options) : options_(options) {}

GameSession::~GameSession() {
    Shutdown();
    systems_.reset();
    engine_.reset();
    scene_.reset();
    loom::KeyValueStore::SetMain(nullptr);
}

bool GameSession::Load(std::string& error) {
    if (!options_.assetsDir.empty()) {
        if (!std::filesystem::is_directory(options_.assetsDir)) {
            error = "--assets: no such folder: " + options_.assetsDir;
            return false;
        }
        loom::AssetDatabase::SetMain(std::make_unique<loom::AssetDatabase>(options_.assetsDir));
    }
    loom::AssetDatabase& assets = loom::AssetDatabase::Main();
    std::filesystem::path storePath = loom::StoreLocation::Resolve(options_.storePath, kStoreFolder);
    loom::Application::setDataPath(storePath.has_parent_path() ? storePath.parent_path().string() : ".");
    store_ = std::make_unique<loom::SqliteKeyValueStore>(storePath);
    loom::KeyValueStore::SetMain(store_.get());
    try {
        scene_ = LoadScene(assets);
    } catch (const loom::DataError& e) {
        error = e.what();
        return false;
    }
    engine_ = std::make_unique<loom::Engine>(*scene_);
    InstallSharedSystems();
    return true;
}

std::unique_ptr<loom::Scene> GameSession::LoadScene(loom::AssetDatabase& assets) {
    // An absolute path, or a relative one that is no asset but a file from here, is read as given;
    // anything else is an asset path (and checked as one).
    std::filesystem::path p(options_.scene);
    bool file = p.is_absolute() || (!assets.Exists(options_.scene) && std::filesystem::is_regular_file(p));
    if (file) {
        if (!std::filesystem::is_regular_file(p))
            throw loom::DataError(p.string(), "", "no such scene file");
        auto scene = std::make_unique<loom::Scene>(p.stem().string());
        std::ifstream in(p, std::ios::binary);
        std::string text((std::istreambuf_iterator<char>(in)), std::istreambuf_iterator<char>());
        loom::SceneLoader::LoadText(assets, text, p.string(), *scene);
        return scene;
    }
    return loom::SceneLoader::Load(assets, options_.scene);
}

void GameSession::InstallSharedSystems() {
    systems_ = std::make_unique<GameSystems>(*engine_, *scene_);
    engine_->AddSystem(&commit_);  // the store's commit last of all
}

void GameSession::AddSystem(loom::EngineSystem* s) {
    // The store's commit stays the last work of a frame, whatever a shape adds after loading.
    engine_->RemoveSystem(&commit_);
    engine_->AddSystem(s);
    engine_->AddSystem(&commit_);
}

void GameSession::Shutdown() {
    if (shutDown_ || !engine_) return;
    shutDown_ = true;
    engine_->Quit();
}

}  // namespace loomline::app
