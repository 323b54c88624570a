// The load in flight.
#include "platform/data/SceneManager.h"

#include <string>

#include "platform/core/EngineContext.h"

namespace loom {

namespace {
// Each engine context's load in flight and warm-up step.
PerContext<std::unique_ptr<AsyncSceneLoad>> gLoad;
PerContext<SceneManager::WarmUp> gWarmUp;
std::unique_ptr<AsyncSceneLoad>& Slot() { return *gLoad; }
SceneManager::WarmUp& WarmUpSlot() { return *gWarmUp; }
}  // namespace

void SceneManager::SetWarmUp(WarmUp step) { WarmUpSlot() = std::move(step); }
const SceneManager::WarmUp& SceneManager::warmUp() { return WarmUpSlot(); }

// A '/' or a '.' anywhere marks the name as a path already: "Game" becomes "scenes/Game.json",
// while "levels/L1" comes back unchanged, with no extension added.
std::string SceneManager::PathOf(std::string_view name) {
    if (name.find('/') != std::string_view::npos || name.find('.') != std::string_view::npos) return std::string(name);
    return "scenes/" + std::string(name) + ".json";
}

AsyncSceneLoad* SceneManager::LoadSceneAsync(std::string_view sceneName) {
    // While the slot holds a load, the name is ignored, even if it asks for a different scene. The
    // slot keeps ownership; callers get a plain pointer.
    if (!Slot()) Slot() = std::make_unique<AsyncSceneLoad>(PathOf(sceneName));
    return Slot().get();
}

AsyncSceneLoad* SceneManager::Current() { return Slot().get(); }

void SceneManager::Step(AssetDatabase& assets) {
    if (Slot()) Slot()->Step(assets);
}

std::unique_ptr<AsyncSceneLoad> SceneManager::TakeReady() {
    if (!Slot() || !Slot()->readyToActivate()) return nullptr;
    // Moving out empties the slot, so the next LoadSceneAsync starts afresh and pointers handed
    // out earlier live only as long as the caller's unique_ptr.
    return std::move(Slot());
}

void SceneManager::Reset() { Slot().reset(); }

}  // namespace loom
