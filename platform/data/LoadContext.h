// LoadContext: where the loader stands in one data file. It knows the file's name and the JSON pointer
// of the value being read (so every error names both), the asset database the file may refer to, and
// the references that wait until the whole file is built (so a reference may point forwards).
//
// Codecs descend with At(): `auto at = ctx.At("speed");` appends "/speed" to the pointer until `at`
// goes out of scope. Fail() and Expected() throw DataError at the current pointer.
#pragma once

#include <cstddef>
#include <functional>
#include <initializer_list>
#include <string>
#include <string_view>
#include <vector>

#include "platform/data/Json.h"

namespace loom {

class AssetDatabase;
class Component;
class GameObject;
class Object;
class ObjectLookup;
struct ComponentType;

class LoadContext {
public:
    // `file` is the name errors carry (e.g. "assets/levels/L3.json"); `assets` may be null for files
    // that cannot refer to assets.
    LoadContext(AssetDatabase* assets, std::string file);
    LoadContext(const LoadContext&) = delete;
    LoadContext& operator=(const LoadContext&) = delete;

    const std::string& file() const { return file_; }
    const std::string& pointer() const { return pointer_; }
    AssetDatabase& assets() const;  // fails when the file has no asset database

    class [[nodiscard]] Scope {
    public:
        Scope(LoadContext& ctx, std::size_t restore) : ctx_(ctx), restore_(restore) {}
        ~Scope() { ctx_.pointer_.resize(restore_); }
        Scope(const Scope&) = delete;
        Scope& operator=(const Scope&) = delete;

    private:
        LoadContext& ctx_;
        std::size_t restore_;
    };
    Scope At(std::string_view key);
    Scope At(std::size_t index);

    [[noreturn]] void Fail(std::string_view what) const;
    // "expected <expectation>, got <what the value is>".
    [[noreturn]] void Expected(std::string_view expectation, const Json& got) const;
    // A short description of a value for messages: "\"fast\"", "12", "an array of 2", "an object".
    static std::string Describe(const Json& value);
    // Fails at the first key of `object` that is not in `allowed`.
    void CheckKeys(const Json& object, std::initializer_list<std::string_view> allowed, std::string_view owner);

    // What a reference field holds, for choosing the target on the named object.
    struct RefTarget {
        enum class Kind { GameObject, Transform, Component };
        Kind kind = Kind::GameObject;
        std::string_view typeName;                       // for messages
        bool (*accepts)(Component&) = nullptr;           // Kind::Component: the field can hold it
    };
    // Reads {"ref": "path", "component": "Type"}, {"asset": "prefabs/X.json"} or null. `assign` is
    // called with the target once the file is built (at once with null for null), so the field it
    // writes must stay where it is until ResolveRefs.
    void LoadRef(const Json& value, const RefTarget& target, std::function<void(Object*)> assign);

    // The file's own objects, for "ref" paths; without it, "ref" is refused.
    void SetLookup(const ObjectLookup* lookup) { lookup_ = lookup; }
    // Resolves every waiting reference; fails at the first dangling one.
    void ResolveRefs();

private:
    struct PendingRef {
        std::string pointer;
        std::string path;
        bool asset = false;
        const ComponentType* named = nullptr;  // "component", when given
        std::string namedText;
        RefTarget target;
        std::function<void(Object*)> assign;
    };
    void Resolve(PendingRef& ref);
    [[noreturn]] void FailAt(const std::string& pointer, std::string_view what);

    AssetDatabase* assets_;
    std::string file_;
    std::string pointer_;
    const ObjectLookup* lookup_ = nullptr;
    std::vector<PendingRef> pending_;
};

}  // namespace loom
