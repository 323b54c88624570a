// AssetDatabase: paths, caches, the hidden template scene, layer names and typed kinds.
#include "platform/core/EngineContext.h"
#include "platform/data/AssetDatabase.h"

#include <algorithm>
#include <cstdlib>
#include <fstream>
#include <sstream>

#include <fmt/format.h>

#include "platform/core/Application.h"
#include "platform/core/LayerMask.h"
#include "platform/core/Log.h"
#include "platform/core/Scene.h"
#include "platform/data/DataError.h"
#include "platform/data/Json.h"
#include "platform/data/LoadContext.h"
#include "platform/data/TemplateLoader.h"

namespace loom {
namespace {

// One row of the kind table: a C++ type, the path prefix its files live under, and a loader whose
// result is erased to shared_ptr<void>. One type may have several rows with different prefixes;
// LoadErased walks them all to choose a loader and to word its errors.
struct Kind {
    std::type_index type;
    const std::type_info* info;  // the same type, for loading by kind
    std::string prefix;
    std::function<std::shared_ptr<void>(AssetDatabase&, const std::string&)> load;
    AssetDatabase::Need need;
};

// Held in a function-local static because kinds are registered from static initialisers in other
// modules, whose order is not fixed; the first caller creates the vector. The table is shared by
// all databases, so replacing the main one keeps the registered kinds.
std::vector<Kind>& Kinds() {
    static std::vector<Kind> kinds;
    return kinds;
}

// Never destroyed: objects in its hidden scene must outlive every other static the core keeps.
AssetDatabase*& MainSlot() {
    static AssetDatabase* db = nullptr;
    return db;
}

constexpr std::string_view kLayersFile = "settings/Layers.json";

}  // namespace

// Defined here rather than in the header, so that users of the header need only the opaque
// JsonValue and not the full Json type.
struct AssetDatabase::ParsedJson {
    Json json;
};

AssetDatabase::AssetDatabase(std::filesystem::path root) : root_(std::move(root)) {
    Scene* active = Scene::Active();
    templates_ = std::make_unique<Scene>("Templates");
    // If constructing the hidden scene made it the active one, the previous active scene is put
    // back, so that opening a database does not change where the game's own objects go.
    if (Scene::Active() == templates_.get()) Scene::SetActive(active);
    // The batch never ends, so nothing in the hidden scene ever wakes.
    templates_->BeginBatch();
    LoadLayers();
}

// Defaulted here because the unique_ptr members need ParsedJson and Scene to be complete types
// when they are destroyed.
AssetDatabase::~AssetDatabase() = default;

AssetDatabase& AssetDatabase::Main() {
    // The slot is assigned only after construction succeeds. If the constructor throws, for
    // example on a malformed layers file, the slot stays null and the next call tries again.
    if (!MainSlot()) MainSlot() = new AssetDatabase(DefaultRoot());
    return *MainSlot();
}

// Deletes the old database together with its templates, parsed JSON and its hold on typed assets,
// so pointers obtained from it must not be used afterwards; the generation count tells caches to
// drop them. Passing null leaves the slot empty, and the next Main() then opens DefaultRoot().
void AssetDatabase::SetMain(std::unique_ptr<AssetDatabase> db) {
    delete MainSlot();
    MainSlot() = db.release();
    ++mainGeneration_;
}

std::filesystem::path AssetDatabase::DefaultRoot() {
    // A variable that is set but empty counts as unset. A non-empty one is returned without
    // checking that the folder exists.
    if (const char* env = std::getenv("LOOM_ASSETS"); env && *env) return env;
    const std::vector<std::filesystem::path> candidates = RootCandidates();
    std::error_code ec;
    for (const auto& c : candidates)
        if (std::filesystem::is_directory(c, ec)) return c;
    // front() is valid because RootCandidates always puts the configured path first.
    return candidates.front();
}

std::vector<std::filesystem::path> AssetDatabase::RootCandidates() {
    namespace fs = std::filesystem;
    const fs::path given = Application::assetsPath();
    std::vector<fs::path> out{given};
    // An absolute path is the only candidate, since joining it to another folder would just give
    // the same path again.
    if (given.is_absolute()) return out;
    std::error_code ec;
    // Where this link cannot be read, the error code is set and the search by program folder is
    // skipped, leaving the given path and the fallback.
    const fs::path exe = fs::read_symlink("/proc/self/exe", ec);
    if (!ec)
        for (fs::path dir = exe.parent_path(); !dir.empty(); dir = dir.parent_path()) {
            // With the program at /opt/x/bin/game and "assets" given, this adds /opt/x/bin/assets
            // and /opt/x/bin/share/game/assets, then /opt/x/assets and /opt/x/share/game/assets,
            // and so on upwards.
            out.push_back(dir / given);
            out.push_back(dir / "share" / exe.filename() / given);
            // The filesystem root is its own parent, so without this test the loop would not end.
            if (dir == dir.parent_path()) break;
        }
    if (!Application::assetsFallback().empty()) out.emplace_back(Application::assetsFallback());
    return out;
}

std::string AssetDatabase::DisplayName(std::string_view path) const {
    return (root_ / std::filesystem::path(std::string(path))).generic_string();
}

void AssetDatabase::Fail(std::string_view path, const LoadContext* from, const std::string& what) const {
    // The message for `from` has to quote the path, as that error points at the referring file.
    // The other one omits it, because the DataError already carries the file's display name.
    Fail(path, from, fmt::format("{} \"{}\"", what, path), what);
}

void AssetDatabase::Fail(std::string_view path, const LoadContext* from, const std::string& named,
                         const std::string& own) const {
    if (from) from->Fail(named);
    throw DataError(DisplayName(path), "", own);
}

std::string AssetDatabase::CheckPath(std::string_view path, const LoadContext* from) const {
    auto escapes = [&] {
        if (from) from->Fail(fmt::format("asset path \"{}\" escapes the assets folder", path));
        throw DataError(std::string(path), "", "asset path escapes the assets folder");
    };
    // A colon is refused anywhere in the path, which also rules out drive prefixes such as "C:".
    if (!path.empty() && (path.front() == '/' || path.find(':') != std::string_view::npos)) escapes();
    std::string out;
    std::string_view rest = path;
    while (!rest.empty()) {
        std::size_t slash = rest.find('/');
        std::string_view part = rest.substr(0, slash);
        rest = slash == std::string_view::npos ? std::string_view{} : rest.substr(slash + 1);
        // Empty and "." parts are dropped, so "a//b/./c/" becomes "a/b/c". The caches are keyed by
        // this result, so different spellings of one path share an entry.
        if (part.empty() || part == ".") continue;
        // Any ".." part fails, even in "a/../b", which would have stayed inside the folder.
        if (part == "..") escapes();
        if (!out.empty()) out.push_back('/');
        out += part;
    }
    // Reached for "" and also for paths made only of dropped parts, such as "./".
    if (out.empty()) {
        if (from) from->Fail(fmt::format("expected an asset path, got \"{}\"", path));
        throw DataError(std::string(path), "", "not an asset path");
    }
    return out;
}

bool AssetDatabase::Exists(std::string_view path) const {
    std::error_code ec;
    return std::filesystem::is_regular_file(root_ / std::filesystem::path(std::string(path)), ec);
}

std::string AssetDatabase::ReadText(std::string_view path, const LoadContext* from) const {
    std::string rel = CheckPath(path, from);
    if (!Exists(rel)) Fail(rel, from, "missing asset file");
    std::ifstream in(root_ / rel, std::ios::binary);
    std::ostringstream text;
    text << in.rdbuf();
    // An empty file sets the fail bit on `text`, not on `in`, so it is returned as an empty string
    // rather than reported here.
    if (!in) Fail(rel, from, "cannot read asset file");
    return std::move(text).str();
}

const JsonValue& AssetDatabase::LoadJson(std::string_view path, const LoadContext* from) {
    std::string rel = CheckPath(path, from);
    if (auto it = json_.find(rel); it != json_.end()) return AsValue(it->second->json);
    // Reading and parsing finish before the cache is touched, so a file that fails leaves no entry
    // and is read again on the next request.
    auto parsed = std::make_unique<ParsedJson>(ParsedJson{ParseJson(ReadText(rel, from), DisplayName(rel))});
    return AsValue(json_.emplace(rel, std::move(parsed)).first->second->json);
}

std::string AssetDatabase::TemplatePathOf(const GameObject& root) const {
    for (const auto& [path, r] : templateRoots_)
        if (r == &root) return path;
    // Roots still under construction are searched too, so a template's path can be found while its
    // own file is loading.
    for (const auto& [path, r] : building_)
        if (r == &root) return path;
    return {};
}

std::string AssetDatabase::AssetPathOf(const std::type_info& type, const void* asset) const {
    // Matches on address and type together, by a linear search. A null `asset` gives "", because
    // LoadErased never stores a null.
    for (const auto& [key, a] : typed_)
        if (a.get() == asset && key.first == std::type_index(type)) return key.second;
    return {};
}

GameObject* AssetDatabase::LoadTemplate(std::string_view path, const LoadContext* from) {
    return Template(path, from, false);
}

GameObject* AssetDatabase::LoadTemplateForInstance(std::string_view path, const LoadContext& from) {
    return Template(path, &from, true);
}

GameObject* AssetDatabase::Template(std::string_view path, const LoadContext* from, bool forInstance) {
    std::string rel = CheckPath(path, from);
    if (auto it = templateRoots_.find(rel); it != templateRoots_.end()) return it->second;
    if (auto it = std::find(loading_.begin(), loading_.end(), rel); it != loading_.end()) {
        // A plain reference back to a template in progress may use its unfinished root, once the
        // loader has reported one. An instance may not, since cloning it would mean copying a
        // template into itself.
        if (auto root = building_.find(rel); !forInstance && root != building_.end()) return root->second;
        std::string chain;
        // The chain starts at the repeated template, not the outermost one: with x, a and b
        // loading, a request for a reads "a -> b -> a".
        for (; it != loading_.end(); ++it) chain += *it + " -> ";
        if (from) from->Fail("template instance loop: " + chain + rel);
        throw DataError(DisplayName(rel), "", "template instance loop: " + chain + rel);
    }
    // Read before anything is pushed, so a missing file needs no clean-up.
    std::string text = ReadText(rel, from);
    // A template's objects belong to the database, which outlives any one run: they are made in the
    // process's context, so no session's lists hold them.
    EngineContext::Using process(EngineContext::Process());
    loading_.push_back(rel);
    GameObject* root = nullptr;
    try {
        // The callback records the root as soon as it is handed over, which lets references met
        // later in the same file resolve through building_ and lets the catch block destroy a
        // partial tree.
        TemplateLoader::LoadText(*this, text, DisplayName(rel), *templates_, [&](GameObject* r) {
            root = r;
            building_[rel] = r;
        });
    } catch (...) {
        // Nothing keeps a half-built template: it goes at once (it never woke, so nothing runs).
        loading_.pop_back();
        building_.erase(rel);
        if (root) {
            templates_->Destroy(root);
            templates_->FlushDestroys();
        }
        throw;
    }
    loading_.pop_back();
    building_.erase(rel);
    // Entered only after the whole file has loaded, so templateRoots_ holds finished templates
    // only.
    templateRoots_.emplace(rel, root);
    return root;
}

void AssetDatabase::RegisterErased(const std::type_info& type, std::string prefix, ErasedLoader loader, Need need) {
    // LoadErased keeps a pointer into this vector while a loader runs, so kinds must be registered
    // before loading starts and not from within a loader.
    Kinds().push_back({std::type_index(type), &type, std::move(prefix), std::move(loader), need});
}

bool AssetDatabase::Preload(std::string_view path) {
    const std::string rel = CheckPath(path);
    // The first row whose prefix matches decides, whatever its type, and kinds are tried before
    // templates: a .json file under a kind's folder is never loaded as a template. An optional
    // asset that was left out still returns true.
    for (const Kind& k : Kinds())
        if (rel.starts_with(k.prefix)) {
            LoadErased(*k.info, rel, nullptr);
            return true;
        }
    if (!rel.ends_with(".json")) return false;
    LoadTemplate(rel);
    return true;
}

void* AssetDatabase::LoadErased(const std::type_info& type, std::string_view path, const LoadContext* from) {
    std::string rel = CheckPath(path, from);
    auto key = std::make_pair(std::type_index(type), rel);
    if (auto it = typed_.find(key); it != typed_.end()) return it->second.get();
    const Kind* kind = nullptr;
    std::string prefixes;
    for (const Kind& k : Kinds()) {
        if (k.type != key.first) continue;
        // The last matching row of this type wins. The prefixes are gathered for the message, and
        // an empty list with no match means that the type has no kind at all.
        if (rel.starts_with(k.prefix)) kind = &k;
        prefixes += (prefixes.empty() ? "" : ", ") + k.prefix;
    }
    std::string typeName = detail::ShortTypeName(type);
    if (!kind && prefixes.empty())
        Fail(rel, from, fmt::format("no asset kind is registered for {} (asked for \"{}\")", typeName, rel),
             fmt::format("no asset kind is registered for {}", typeName));
    if (!kind)
        Fail(rel, from, fmt::format("\"{}\" is not a {} asset; those are under {}", rel, typeName, prefixes),
             fmt::format("not a {} asset; those are under {}", typeName, prefixes));
    // The same type and path already being loaded further up the call chain means that the asset
    // depends on itself; unlike templates, there is no partial object to hand back.
    if (std::find(loadingTyped_.begin(), loadingTyped_.end(), key) != loadingTyped_.end())
        Fail(rel, from, fmt::format("asset loop: \"{}\" refers back to itself", rel), "asset loop: it refers back to itself");
    // An optional asset that failed once gives null without another read or log line.
    if (leftOut_.contains(key)) return nullptr;
    loadingTyped_.push_back(key);
    std::shared_ptr<void> asset;
    try {
        asset = kind->load(*this, rel);
    } catch (const DataError& e) {
        loadingTyped_.pop_back();
        // Only a DataError can be forgiven, and only for an optional kind; other exceptions pass
        // through the next handler whatever the need.
        if (kind->need == Need::Required) throw;
        return LeaveOut(key, e.what());
    } catch (...) {
        loadingTyped_.pop_back();
        throw;
    }
    loadingTyped_.pop_back();
    if (!asset && kind->need == Need::Optional)
        return LeaveOut(key, fmt::format("{}: missing {} asset", DisplayName(rel), typeName));
    if (!asset) Fail(rel, from, fmt::format("missing {} asset", typeName));
    // Taken before the shared_ptr is moved into the map, which then keeps the asset alive for the
    // database's lifetime.
    void* raw = asset.get();
    typed_.emplace(std::move(key), std::move(asset));
    return raw;
}

void* AssetDatabase::LeaveOut(const std::pair<std::type_index, std::string>& key, const std::string& why) {
    leftOut_.insert(key);
    Log::Warning(why + "; the game goes on without it");
    return nullptr;
}

void AssetDatabase::LoadLayers() {
    // The layers file is optional; without it no names are defined here.
    if (!Exists(kLayersFile)) return;
    const Json& j = AsJson(LoadJson(kLayersFile));
    LoadContext ctx(nullptr, DisplayName(kLayersFile));
    constexpr std::string_view kShape = "{\"layers\": {\"8\": \"Name\", ...}}";
    if (!j.is_object() || !j.contains("layers")) ctx.Expected(kShape, j);
    ctx.CheckKeys(j, {"layers"}, "the layer settings");
    auto at = ctx.At("layers");
    const Json& layers = j["layers"];
    if (!layers.is_object()) ctx.Expected("an object of layer numbers and names", layers);
    for (auto it = layers.begin(); it != layers.end(); ++it) {
        auto entry = ctx.At(it.key());
        const std::string& key = it.key();
        int layer = -1;
        // The two-digit limit keeps stoi from overflowing. "8" gives 8, "32" parses but fails the
        // range test below, and "x" or "100" leave layer at -1 and fail there too.
        if (!key.empty() && key.size() <= 2 && std::all_of(key.begin(), key.end(), [](char c) { return c >= '0' && c <= '9'; }))
            layer = std::stoi(key);
        if (layer < 0 || layer >= LayerMask::kCount) ctx.Fail("expected a layer number from 0 to 31 as the key");
        if (!it.value().is_string() || it.value().get_ref<const std::string&>().empty())
            ctx.Expected("a layer name", it.value());
        LayerMask::Define(layer, it.value().get<std::string>());
    }
}

}  // namespace loom
