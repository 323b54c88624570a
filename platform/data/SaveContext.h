// SaveContext: where the writer stands in the data file it writes. It knows the file's name and the JSON
// pointer of the value being written (so a value that cannot be written names both, like a load error),
// the asset database that assets and template roots are named from, and how the file names its own
// objects in references.
//
// Codecs descend with At(): `auto at = ctx.At("speed");`. Fail() throws DataError at the current pointer.
#pragma once

#include <cstddef>
#include <string>
#include <string_view>
#include <typeinfo>

#include "platform/data/JsonPointer.h"
#include "platform/data/JsonValue.h"
#include "platform/data/RefTarget.h"

namespace loom {

class AssetDatabase;
class GameObject;
class Object;

// How a file being written names its own objects ("." and "Left/Panel" in a template, "Root/Child" in
// a scene). PathOf returns false for an object that is not in the file; it fails through `ctx` for one
// that is, but that no path can reach (an earlier sibling of the same name).
class ObjectPaths {
public:
    virtual ~ObjectPaths() = default;
    virtual bool PathOf(const GameObject& go, std::string& path, const class SaveContext& ctx) const = 0;
};

class SaveContext {
public:
    // `assets` may be null: the file can then name no asset and no template.
    SaveContext(AssetDatabase* assets, std::string file);
    SaveContext(const SaveContext&) = delete;
    SaveContext& operator=(const SaveContext&) = delete;

    const std::string& file() const { return file_; }
    const std::string& pointer() const { return pointer_; }
    AssetDatabase* assets() const { return assets_; }

    using Scope = JsonPointer::Scope;
    Scope At(std::string_view key) { return JsonPointer::Key(pointer_, key); }
    Scope At(std::size_t index) { return JsonPointer::Index(pointer_, index); }

    [[noreturn]] void Fail(std::string_view what) const;

    void SetPaths(const ObjectPaths* paths) { paths_ = paths; }
    const ObjectPaths* paths() const { return paths_; }

    // Writes null, {"ref": "path"} for an object of this file, or {"asset": "prefabs/X.json"} for a
    // template's root, with "component": "Type" for a component. Fails for a target the file cannot
    // name, or one that reading the reference back would not find.
    void SaveRef(Object* target, const RefTarget& kind, JsonValue& out);
    // The asset path of an asset of `type` loaded through the database, written as {"asset": path}.
    void SaveAsset(const void* asset, const std::type_info& type, JsonValue& out);

private:
    AssetDatabase* assets_;
    std::string file_;
    std::string pointer_;
    const ObjectPaths* paths_ = nullptr;
};

}  // namespace loom
