// LoadContext: pointers, messages and the references that wait for the whole file.
#include "platform/data/LoadContext.h"

#include <fmt/format.h>

#include "platform/core/GameObject.h"
#include "platform/core/Transform.h"
#include "platform/data/AssetDatabase.h"
#include "platform/data/ComponentCasts.h"
#include "platform/data/DataError.h"
#include "platform/data/Json.h"
#include "platform/data/ObjectLookup.h"

namespace loom {

// Keeps the pointer of the value being read, turns failures into DataError at that pointer, and
// holds back work that needs the finished file. While values are read, LoadRef checks the shape of
// a reference and queues it in pending_, and DeferCheck queues rules in checks_, each with a copy
// of the pointer. ResolveRefs later empties both queues, references first, so the checks find the
// targets assigned. A lookup must be set before a "ref" is read and still be valid when
// ResolveRefs runs.
LoadContext::LoadContext(AssetDatabase* assets, std::string file) : assets_(assets), file_(std::move(file)) {}

AssetDatabase& LoadContext::assets() const {
    if (!assets_) Fail("assets cannot be referred to from this file");
    return *assets_;
}

void LoadContext::Fail(std::string_view what) const { throw DataError(file_, pointer_, std::string(what)); }

void LoadContext::FailAt(const std::string& pointer, std::string_view what) {
    pointer_ = pointer;
    Fail(what);
}

void LoadContext::ExpectedValue(std::string_view expectation, const JsonValue& got) const {
    Fail(fmt::format("expected {}, got {}", expectation, Describe(got)));
}

std::string LoadContext::DescribeValue(const JsonValue& opaque) {
    const Json& value = AsJson(opaque);
    switch (value.type()) {
    case Json::value_t::null: return "null";
    case Json::value_t::boolean: return value.get<bool>() ? "true" : "false";
    case Json::value_t::number_integer:
    case Json::value_t::number_unsigned:
    case Json::value_t::number_float: return value.dump();
    case Json::value_t::string: {
        // Long strings are cut at a character boundary; the quotes and escapes come from JSON itself.
        constexpr std::size_t kLongest = 40;
        const std::string& s = value.get_ref<const std::string&>();
        // With the default strict handler, dump throws on invalid UTF-8 and the error being
        // described would be lost; replace writes a substitute character.
        if (s.size() <= kLongest) return value.dump(-1, ' ', false, Json::error_handler_t::replace);
        // Bytes of the form 10xxxxxx continue a UTF-8 character. With a three-byte character at
        // bytes 39 to 41, s[40] is a continuation byte, so cut steps back to 39 and that character
        // is left out whole.
        std::size_t cut = kLongest;
        while (cut > 0 && (static_cast<unsigned char>(s[cut]) & 0xC0) == 0x80) --cut;
        std::string quoted = Json(s.substr(0, cut)).dump(-1, ' ', false, Json::error_handler_t::replace);
        // The last character is the closing quote, so the dots land inside the quotes.
        quoted.insert(quoted.size() - 1, "...");
        return quoted;
    }
    case Json::value_t::array:
        return value.empty() ? "an empty array" : fmt::format("an array of {}", value.size());
    case Json::value_t::object: return value.empty() ? "an empty object" : "an object";
    default: return "a value that is not JSON";
    }
}

void LoadContext::CheckKeysOf(const JsonValue& opaque, std::initializer_list<std::string_view> allowed,
                            std::string_view owner) {
    const Json& object = AsJson(opaque);
    for (auto it = object.begin(); it != object.end(); ++it) {
        bool known = false;
        for (std::string_view a : allowed) known = known || it.key() == a;
        if (known) continue;
        // Points the error at the offending key itself rather than at the object holding it.
        auto at = At(it.key());
        Fail(fmt::format("unknown key in {}; expected one of: {}", owner, fmt::join(allowed, ", ")));
    }
}

void LoadContext::LoadRef(const JsonValue& opaque, const RefTarget& target, std::function<void(Object*)> assign) {
    const Json& value = AsJson(opaque);
    if (value.is_null()) {
        assign(nullptr);
        return;
    }
    const char* expectation = target.kind == RefTarget::Kind::GameObject
                                  ? "{\"ref\": \"path\"}, {\"asset\": \"prefabs/X.json\"} or null"
                                  : "{\"ref\": \"path\", \"component\": \"Type\"}, {\"asset\": \"prefabs/X.json\"} or null";
    if (!value.is_object()) Expected(expectation, value);
    auto ref = value.find("ref"), asset = value.find("asset");
    // True when both keys are missing or both are present, so exactly one of them gets past this
    // line.
    if ((ref == value.end()) == (asset == value.end())) Expected(expectation, value);
    const bool isAsset = asset != value.end();
    const char* key = isAsset ? "asset" : "ref";
    CheckKeys(value, {key, "component"}, "a reference");

    PendingRef p;
    // The pointer of the whole reference, copied before At extends it: Resolve appends "/asset",
    // "/ref" or "/component" itself, depending on what fails.
    p.pointer = pointer_;
    p.asset = isAsset;
    p.target = target;
    p.assign = std::move(assign);
    {
        auto at = At(key);
        const Json& path = isAsset ? *asset : *ref;
        if (!path.is_string() || path.get_ref<const std::string&>().empty())
            Expected(isAsset ? "an asset path" : "an object path", path);
        p.path = path.get<std::string>();
        if (isAsset) p.path = assets().CheckPath(p.path, this);
        else if (!lookup_) Fail("object references are not allowed in this file");
    }
    if (auto c = value.find("component"); c != value.end()) {
        auto at = At("component");
        if (target.kind == RefTarget::Kind::GameObject) Fail("a GameObject reference takes no \"component\"");
        if (!c->is_string()) Expected("a component type name", *c);
        p.namedText = c->get<std::string>();
        p.named = p.namedText == "Transform" ? &TypeOf<Transform>() : ComponentType::Find(p.namedText);
        if (!p.named) Fail(fmt::format("unknown component type \"{}\"", p.namedText));
        // Resolve ignores the name for this kind and hands over the object's transform, so a
        // different name has to be refused here.
        if (target.kind == RefTarget::Kind::Transform && p.named != &TypeOf<Transform>())
            Fail("a Transform reference can only name \"Transform\"");
    }
    pending_.push_back(std::move(p));
}

void LoadContext::ResolveRefs() {
    // Resolving an asset may load other files; they have contexts of their own, so pending_ stays put.
    std::string restore = pointer_;
    for (std::size_t i = 0; i < pending_.size(); ++i) Resolve(pending_[i]);
    pending_.clear();
    // Moved to a local list first, so a check that calls DeferCheck grows checks_ and not the
    // vector being walked.
    std::vector<PendingCheck> checks = std::move(checks_);
    checks_.clear();
    for (PendingCheck& c : checks) {
        pointer_ = c.pointer;
        c.check(*this);
    }
    pointer_ = std::move(restore);
}

void LoadContext::DeferCheck(std::function<void(LoadContext&)> check) {
    // The pointer is copied because the caller's At scopes cut pointer_ back before the check
    // runs.
    checks_.push_back({pointer_, std::move(check)});
}

void LoadContext::Resolve(PendingRef& ref) {
    GameObject* go = nullptr;
    if (ref.asset) {
        pointer_ = ref.pointer + "/asset";
        go = assets().LoadTemplate(ref.path, this);
    } else {
        go = lookup_->FindObject(ref.path);
        if (!go) FailAt(ref.pointer + "/ref", fmt::format("no object \"{}\" in this file ({})", ref.path, lookup_->PathRule()));
    }
    switch (ref.target.kind) {
    case RefTarget::Kind::GameObject: ref.assign(go); return;
    case RefTarget::Kind::Transform: ref.assign(go->transform()); return;
    case RefTarget::Kind::Component: break;
    }
    // Tells two failures apart: no component of the named type, or one that the field's own type
    // does not accept.
    bool namedFound = false;
    for (const auto& c : go->components()) {
        if (ref.named && !ComponentCasts::IsA(*c, *ref.named)) continue;
        namedFound = true;
        // A component of the named type that the field cannot hold is passed over, so a later one
        // may still match; the first that fits wins.
        if (ref.target.accepts(*c)) {
            ref.assign(c.get());
            return;
        }
    }
    if (ref.named)
        FailAt(ref.pointer + "/component",
               namedFound ? fmt::format("{} on \"{}\" is not a {}", ref.namedText, ref.path, ref.target.typeName)
                          : fmt::format("no {} on \"{}\"", ref.namedText, ref.path));
    // Only reached when no "component" was named, since FailAt above throws.
    FailAt(ref.pointer + (ref.asset ? "/asset" : "/ref"), fmt::format("no {} on \"{}\"", ref.target.typeName, ref.path));
}

}  // namespace loom
