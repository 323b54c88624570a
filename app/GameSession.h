// Everything a shape needs before its first frame: the save store, the assets, the game scene with all
// its templates checked, and the engine systems every shape shares (physics, visibility, particles,
// tweens, the store's commit). Shapes add their own input and drawing systems.
#pragma once

#include <memory>
#include <string>

#include "app/ShapeOptions.h"
#include "app/StoreCommitSystem.h"
#include "game/flow/GameSystems.h"
#include "platform/core/Engine.h"
#include "platform/core/Scene.h"
#include "platform/storage/KeyValueStore.h"

namespace loom {
class AssetDatabase;
}

namespace loomline::app {

class GameSession {
public:
    explicit GameSession(const ShapeOptions& options);
    ~GameSession();

    // Opens the store and loads the scene. On bad data, returns false with `error` set to the one line
    // that names the file and the field; nothing has run and nothing was written.
    bool Load(std::string& error);

    loom::Engine& engine() { return *engine_; }
    loom::Scene& scene() { return *scene_; }
    // Shape-specific systems (input, drawing), in the order they should run.
    void AddSystem(loom::EngineSystem* s);
    // Quit callbacks, then the last commit.
    void Shutdown();

private:
    std::unique_ptr<loom::Scene> LoadScene(loom::AssetDatabase& assets);
    void InstallSharedSystems();

    ShapeOptions options_;
    std::unique_ptr<loom::KeyValueStore> store_;
    std::unique_ptr<loom::Scene> scene_;
    std::unique_ptr<loom::Engine> engine_;
    std::unique_ptr<GameSystems> systems_;
    StoreCommitSystem commit_;
    bool shutDown_ = false;
};

}  // namespace loomline::app
