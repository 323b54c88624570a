// SceneManager: the one scene load in flight. A component asks for a scene by name ("Game" is the file
// scenes/Game.json) or by its asset path; the program's frame step advances the load before each frame
// (Step) — reading the file, loading its assets, the renderer's uploads — and, once the load may activate, takes it (TakeReady) and replaces the running scene with the
// new one between two frames. Asking again while a load is in flight returns that load.
#pragma once

#include <functional>
#include <memory>
#include <string_view>

#include "platform/data/AsyncSceneLoad.h"

namespace loom {

class AssetDatabase;

class SceneManager {
public:
    static AsyncSceneLoad* LoadSceneAsync(std::string_view sceneName);
    // The last stage of every load, once its assets are read: a renderer's upload of what they hold to
    // the GPU, a little each frame; it returns the fraction done (1 when finished). None headless.
    using WarmUp = std::function<float(AssetDatabase&)>;
    static void SetWarmUp(WarmUp step);
    static const WarmUp& warmUp();
    // The load in flight, or null.
    static AsyncSceneLoad* Current();
    static void Step(AssetDatabase& assets);
    // The load, if it is ready to activate; the caller builds its scene and marks it done.
    static std::unique_ptr<AsyncSceneLoad> TakeReady();
    // Drops any load in flight (a session ending).
    static void Reset();
    // "Game" → "scenes/Game.json"; a path with a folder or an extension stays as it is.
    static std::string PathOf(std::string_view sceneName);
};

}  // namespace loom
