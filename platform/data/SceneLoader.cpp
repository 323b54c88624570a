// SceneLoader: the scene file's shape, the batch around it, and taking a failed load down.
#include "platform/data/SceneLoader.h"

#include <filesystem>

#include "platform/core/Scene.h"
#include "platform/data/AssetDatabase.h"
#include "platform/data/FieldCodec.h"
#include "platform/data/Json.h"
#include "platform/data/LoadContext.h"
#include "platform/data/internal/ObjectBuilder.h"

namespace loom {

// Turns the JSON of a scene file into live objects in a Scene. The loading methods parse the text,
// run Name over it to check the top level, then pass the same JSON to Build, which relies on that
// check when it looks up "objects". Build fills the scene inside one batch through an
// ObjectBuilder, which also serves as the lookup for references. If an entry or a reference fails,
// the roots made so far are taken down and the exception goes on to the caller.
std::string SceneLoader::Name(const JsonValue& opaque, const std::string& fileName) {
    const Json& file = AsJson(opaque);
    LoadContext ctx(nullptr, fileName);
    if (!file.is_object()) ctx.Expected("a scene {\"name\": \"Game\", \"objects\": [...]}", file);
    ctx.CheckKeys(file, {"name", "objects"}, "a scene");
    // The fallback when the file has no "name": "scenes/Game.json" gives "Game".
    std::string name = std::filesystem::path(fileName).stem().string();
    if (auto it = file.find("name"); it != file.end()) {
        auto at = ctx.At("name");
        FieldCodec<std::string>::Load(AsValue(*it), name, ctx);
    }
    return name;
}

std::unique_ptr<Scene> SceneLoader::Load(AssetDatabase& assets, std::string_view path) {
    std::string rel = assets.CheckPath(path);
    std::string fileName = assets.DisplayName(rel);
    Json file = ParseJson(assets.ReadText(rel), fileName);
    // The new scene is owned here until Build returns, so a throw from Build destroys it as well.
    auto scene = std::make_unique<Scene>(Name(AsValue(file), fileName));
    Build(assets, AsValue(file), fileName, *scene);
    return scene;
}

std::vector<GameObject*> SceneLoader::LoadInto(AssetDatabase& assets, std::string_view path, Scene& scene) {
    std::string rel = assets.CheckPath(path);
    std::string fileName = assets.DisplayName(rel);
    Json file = ParseJson(assets.ReadText(rel), fileName);
    // Called for its checks alone: the result is dropped because the target scene keeps its name,
    // but a malformed top level stops the load before Build touches that scene.
    Name(AsValue(file), fileName);
    return Build(assets, AsValue(file), fileName, scene);
}

std::vector<GameObject*> SceneLoader::LoadText(AssetDatabase& assets, std::string_view text, const std::string& file,
                                               Scene& scene) {
    Json parsed = ParseJson(text, file);
    Name(AsValue(parsed), file);
    return Build(assets, AsValue(parsed), file, scene);
}

std::vector<GameObject*> SceneLoader::Build(AssetDatabase& assets, const JsonValue& opaque,
                                            const std::string& fileName, Scene& scene) {
    const Json& file = AsJson(opaque);
    LoadContext ctx(&assets, fileName);
    ObjectBuilder builder(assets, ctx, scene, ObjectBuilder::Mode::Scene);
    ctx.SetLookup(&builder);
    // Opened outside the try, so the catch and the normal path each have exactly one open batch to
    // end.
    scene.BeginBatch();
    try {
        auto objects = file.find("objects");
        if (objects == file.end()) ctx.Expected("a scene with \"objects\": [...]", file);
        auto at = ctx.At("objects");
        if (!objects->is_array()) ctx.Expected("an array of object entries", *objects);
        for (std::size_t i = 0; i < objects->size(); ++i) {
            auto item = ctx.At(i);
            builder.Build((*objects)[i], nullptr, "GameObject");
        }
        // Runs after the last entry is built, so entry 0 may refer to an object that entry 5
        // creates.
        ctx.ResolveRefs();
    } catch (...) {
        // Deactivated first, so ending the batch wakes none of it; destroyed at the end of the frame.
        for (GameObject* root : builder.roots()) root->SetActive(false);
        scene.EndBatch();
        for (GameObject* root : builder.roots()) scene.Destroy(root);
        throw;
    }
    scene.EndBatch();
    return builder.roots();
}

}  // namespace loom
