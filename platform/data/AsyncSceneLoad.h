// AsyncSceneLoad: a scene being loaded in the background while the current one keeps running, a small
// step per frame so the picture never stalls: the file is read and parsed, then the assets it names
// (level templates, prefabs, materials, textures, fonts) are loaded one per frame, then the renderer
// uploads their meshes and textures a few a frame (SceneManager::SetWarmUp). progress() climbs from 0
// to 0.9 over that work and holds at 0.9 until allowSceneActivation is set; the scene is then
// built (its objects created and woken) and replaces the current one between two frames, after which
// isDone() is true. Made by SceneManager::LoadSceneAsync.
#pragma once

#include <cstddef>
#include <string>
#include <vector>

namespace loom {

class AssetDatabase;

class AsyncSceneLoad {
public:
    explicit AsyncSceneLoad(std::string path) : path_(std::move(path)) {}

    bool allowSceneActivation = true;

    // 0 … 0.9 while loading, 0.9 while waiting for activation, 1 once activated.
    float progress() const;
    bool isDone() const { return done_; }
    const std::string& path() const { return path_; }
    // Loaded and allowed: the scene can replace the current one.
    bool readyToActivate() const { return prepared_ && allowSceneActivation && !done_; }

    // One frame's share of the work.
    void Step(AssetDatabase& assets);
    void MarkDone() { done_ = true; }

private:
    void CollectAssets(const void* json);

    std::string path_;
    std::vector<std::string> pending_;  // asset paths still to load
    std::size_t next_ = 0;
    float warmed_ = 0;                  // the GPU uploads' fraction done
    bool parsed_ = false, prepared_ = false, done_ = false;
};

}  // namespace loom
