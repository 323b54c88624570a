// SceneLoader: a scene file is {"name": "Game", "objects": [object entry, ...]} (the entries are described
// in internal/ObjectBuilder.h). References name objects by a path that starts with a root object's name.
//
// Everything in the file is created inside one batch: every object, component and field first, then
// references, and only then Awake and OnEnable, component by component, sorted by execution order and
// then by hierarchy order. A file with an error leaves nothing behind that ever wakes.
#pragma once

#include <memory>
#include <string>
#include <string_view>
#include <vector>

#include "platform/data/JsonValue.h"

namespace loom {

class AssetDatabase;
class GameObject;
class Scene;

class SceneLoader {
public:
    // A new scene named by the file's "name" (else the file's own name). Throws DataError.
    static std::unique_ptr<Scene> Load(AssetDatabase& assets, std::string_view path);
    // Adds the file's objects to `scene`, whose name stays. Returns the new root objects.
    static std::vector<GameObject*> LoadInto(AssetDatabase& assets, std::string_view path, Scene& scene);
    // The same for the text of a file named `file`.
    static std::vector<GameObject*> LoadText(AssetDatabase& assets, std::string_view text, const std::string& file,
                                             Scene& scene);

private:
    static std::string Name(const JsonValue& file, const std::string& fileName);
    static std::vector<GameObject*> Build(AssetDatabase& assets, const JsonValue& file, const std::string& fileName,
                                          Scene& scene);
};

}  // namespace loom
