// TemplateLoader: a template file (a prefab or level template) is one object entry (described in
// internal/ObjectBuilder.h) whose references name objects relative to its root ("." is the root). The
// tree is built into a scene that never runs, so its components never wake; clones made with
// Scene::Instantiate do.
//
// The game asks AssetDatabase::LoadTemplate, which builds each file once into its hidden scene. This
// loader is the part underneath, also used directly by tools and the fuzz target.
#pragma once

#include <functional>
#include <string>
#include <string_view>

namespace loom {

class AssetDatabase;
class GameObject;
class Scene;

class TemplateLoader {
public:
    // Builds `text` (the contents of the file named `file`) into `into`, which must be held in a batch
    // that never ends (as AssetDatabase::templates() is). `onRoot` is told the root as soon as it
    // exists. Returns the root; throws DataError, leaving whatever was built for the caller to destroy.
    static GameObject* LoadText(AssetDatabase& assets, std::string_view text, const std::string& file, Scene& into,
                                const std::function<void(GameObject*)>& onRoot = {});
};

}  // namespace loom
