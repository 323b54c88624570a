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

#include "platform/data/JsonPointer.h"
#include "platform/data/JsonValue.h"
#include "platform/data/RefTarget.h"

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

    using Scope = JsonPointer::Scope;
    Scope At(std::string_view key) { return JsonPointer::Key(pointer_, key); }
    Scope At(std::size_t index) { return JsonPointer::Index(pointer_, index); }

    [[noreturn]] void Fail(std::string_view what) const;
    // "expected <expectation>, got <what the value is>".
    // `got` / `value` / `object` is a JsonValue, or a loom::Json in the .cpp files that hold one
    // (platform/data/Json.h); both stand for the same value.
    // "expected <expectation>, got <what the value is>".
    template <typename J>
    [[noreturn]] void Expected(std::string_view expectation, const J& got) const {
        ExpectedValue(expectation, detail::OpaqueJson(got));
    }
    // A short description of a value for messages: "\"fast\"", "12", "an array of 2", "an object".
    template <typename J>
    static std::string Describe(const J& value) {
        return DescribeValue(detail::OpaqueJson(value));
    }
    // Fails at the first key of `object` that is not in `allowed`.
    template <typename J>
    void CheckKeys(const J& object, std::initializer_list<std::string_view> allowed, std::string_view owner) {
        CheckKeysOf(detail::OpaqueJson(object), allowed, owner);
    }

    using RefTarget = loom::RefTarget;
    // Reads {"ref": "path", "component": "Type"}, {"asset": "prefabs/X.json"} or null. `assign` is
    // called with the target once the file is built (at once with null for null), so the field it
    // writes must stay where it is until ResolveRefs.
    void LoadRef(const JsonValue& value, const RefTarget& target, std::function<void(Object*)> assign);

    // The file's own objects, for "ref" paths; without it, "ref" is refused.
    void SetLookup(const ObjectLookup* lookup) { lookup_ = lookup; }
    // Runs `check` once every reference of the file is resolved, with the pointer where it stands now:
    // for rules that span fields (an index into another field's list) or need their references.
    void DeferCheck(std::function<void(LoadContext&)> check);
    // Resolves every waiting reference, then runs the deferred checks; fails at the first problem.
    void ResolveRefs();

private:
    [[noreturn]] void ExpectedValue(std::string_view expectation, const JsonValue& got) const;
    static std::string DescribeValue(const JsonValue& value);
    void CheckKeysOf(const JsonValue& object, std::initializer_list<std::string_view> allowed, std::string_view owner);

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
    struct PendingCheck {
        std::string pointer;
        std::function<void(LoadContext&)> check;
    };
    std::vector<PendingCheck> checks_;
};

}  // namespace loom
