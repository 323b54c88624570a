// AssetDatabase: every data file the game reads, by its path relative to the assets folder. Each file
// is loaded once and kept for the program's life, so asking twice gives the same object. Templates
// (prefabs, level templates) are built into a hidden scene that never runs: their components are
// never woken, they only wait to be cloned with Scene::Instantiate.
//
// Paths come from data files, so they are checked: relative, and never leaving the assets folder.
// Every load takes an optional `from`, the file and value that named the asset; a bad or missing path
// is then reported there ("assets/levels/L3.json: /objects/2/template: missing asset file ...").
//
// Other modules add typed kinds next to their types, from a static initialiser:
//     AssetDatabase::RegisterKind<Material>("materials/", [](AssetDatabase& db, const std::string& path) {
//         return Material::FromJson(AsJson(db.LoadJson(path)), ...);   // null when there is no such asset
//     });
// and read them with db.Load<Material>("materials/Toon.json").
#pragma once

#include <cstdint>
#include <filesystem>
#include <functional>
#include <map>
#include <set>
#include <memory>
#include <string>
#include <string_view>
#include <typeindex>
#include <typeinfo>
#include <utility>
#include <vector>

#include "platform/core/ComponentType.h"
#include "platform/data/JsonValue.h"

namespace loom {

class GameObject;
class LoadContext;
class Scene;

class AssetDatabase {
public:
    // Reads settings/Layers.json ({"layers": {"8": "StairClimb", ...}}) when the folder has one.
    explicit AssetDatabase(std::filesystem::path root);
    ~AssetDatabase();
    AssetDatabase(const AssetDatabase&) = delete;
    AssetDatabase& operator=(const AssetDatabase&) = delete;

    // The game's database, made on first use at DefaultRoot(). It lives until the program ends.
    static AssetDatabase& Main();
    // Replaces the main database (tools and tests pointing at another folder).
    static void SetMain(std::unique_ptr<AssetDatabase> db);
    // Changes whenever the main database is replaced, so what was cached from the old one is dropped.
    static std::uint64_t mainGeneration() { return mainGeneration_; }
    // $LOOM_ASSETS when set; else the first of RootCandidates() that is a folder; else the first
    // candidate (whose absence the program reports with the places it looked).
    static std::filesystem::path DefaultRoot();
    // Where the assets folder (Application::assetsPath(), "assets") is looked for, in order: as given
    // from the working folder; in the program's folder and each one above it, directly and under
    // share/<program>/ (where an install puts it beside bin/); then Application::assetsFallback().
    static std::vector<std::filesystem::path> RootCandidates();

    const std::filesystem::path& root() const { return root_; }
    // How errors name a file: the root joined with the path ("assets/levels/L3.json").
    std::string DisplayName(std::string_view path) const;
    // The normalised path ("a/./b" -> "a/b"); fails for an empty path, an absolute one or one with "..".
    std::string CheckPath(std::string_view path, const LoadContext* from = nullptr) const;
    bool Exists(std::string_view path) const;
    std::string ReadText(std::string_view path, const LoadContext* from = nullptr) const;

    // A JSON file, parsed once (AsJson in platform/data/Json.h reads it).
    const JsonValue& LoadJson(std::string_view path, const LoadContext* from = nullptr);
    // A template's root object in the hidden scene, built once. A template that refers to itself (or to
    // one that refers back) as an asset gets the root that is being built.
    GameObject* LoadTemplate(std::string_view path, const LoadContext* from = nullptr);
    // The same for cloning it as an instance while loading `from`: a template that would have to
    // contain itself is a loop, and an error.
    GameObject* LoadTemplateForInstance(std::string_view path, const LoadContext& from);

    template <typename T>
    using Loader = std::function<std::unique_ptr<T>(AssetDatabase& db, const std::string& path)>;
    // Assets of type T live under `prefix` ("materials/"). The loader returns null when there is no
    // such asset, and reports problems inside the asset's own file with DataError.
    // An optional kind (a picture, a sound) is one the game can do without: a file of it that is
    // missing or damaged is reported in one log line, once, and loads as null.
    enum class Need { Required, Optional };
    template <typename T>
    static void RegisterKind(std::string prefix, Loader<T> loader, Need need = Need::Required) {
        RegisterErased(typeid(T), std::move(prefix),
                       [loader = std::move(loader)](AssetDatabase& db, const std::string& path) -> std::shared_ptr<void> {
                           return std::shared_ptr<T>(loader(db, path));
                       }, need);
    }
    // A typed asset, loaded once.
    template <typename T>
    T* Load(std::string_view path, const LoadContext* from = nullptr) {
        return static_cast<T*>(LoadErased(typeid(T), path, from));
    }
    // The same by type, for codecs that hold the type only as a type_info.
    void* LoadErased(const std::type_info& type, std::string_view path, const LoadContext* from);

    // Loads the asset at `path` ahead of its first use, by the kind whose folder holds it, or as a
    // template (a .json file under no kind's folder); false when it is neither. Errors are DataError, as
    // for any load.
    bool Preload(std::string_view path);

    // The hidden scene that holds the templates.
    Scene& templates() { return *templates_; }

    // For writing data back: the path a template root or a typed asset was loaded from, or "" when
    // `root` / `asset` is not one of this database's.
    std::string TemplatePathOf(const GameObject& root) const;
    std::string AssetPathOf(const std::type_info& type, const void* asset) const;

private:
    using ErasedLoader = std::function<std::shared_ptr<void>(AssetDatabase&, const std::string&)>;
    static void RegisterErased(const std::type_info& type, std::string prefix, ErasedLoader loader, Need need);
    GameObject* Template(std::string_view path, const LoadContext* from, bool forInstance);
    // Fails with `what` at `from`, or at the file `path` itself when nothing named it.
    [[noreturn]] void Fail(std::string_view path, const LoadContext* from, const std::string& what) const;
    // The same with the message for each case written out: `named` for `from`, `own` for the file.
    [[noreturn]] void Fail(std::string_view path, const LoadContext* from, const std::string& named,
                           const std::string& own) const;
    void LoadLayers();
    // Notes an optional asset as left out, in one log line; null.
    void* LeaveOut(const std::pair<std::type_index, std::string>& key, const std::string& why);

    std::filesystem::path root_;
    struct ParsedJson;
    std::map<std::string, std::unique_ptr<ParsedJson>, std::less<>> json_;
    std::map<std::pair<std::type_index, std::string>, std::shared_ptr<void>> typed_;
    std::map<std::string, GameObject*, std::less<>> templateRoots_;
    std::map<std::string, GameObject*, std::less<>> building_;  // templates being built: their roots
    std::vector<std::string> loading_;                            // templates being loaded, outermost first
    std::vector<std::pair<std::type_index, std::string>> loadingTyped_;
    std::set<std::pair<std::type_index, std::string>> leftOut_;  // optional assets that could not be read
    static inline std::uint64_t mainGeneration_ = 0;
    std::unique_ptr<Scene> templates_;  // last member: its objects go before the assets they use
};

}  // namespace loom
