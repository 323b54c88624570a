// SaveContext: pointers, messages, and writing references and assets the way the loader reads them.
#include "platform/data/SaveContext.h"

#include <fmt/format.h>

#include "platform/core/GameObject.h"
#include "platform/core/Transform.h"
#include "platform/data/AssetDatabase.h"
#include "platform/data/AssetPointerCodec.h"
#include "platform/data/ComponentCasts.h"
#include "platform/data/DataError.h"
#include "platform/data/Json.h"

namespace loom {

SaveContext::SaveContext(AssetDatabase* assets, std::string file) : assets_(assets), file_(std::move(file)) {}

void SaveContext::Fail(std::string_view what) const { throw DataError(file_, pointer_, std::string(what)); }

namespace {
// What a reference names: the object, and the component on it when the field holds one.
struct Named {
    GameObject* go = nullptr;
    Component* component = nullptr;
};

Named NamedBy(Object* target, const RefTarget& kind) {
    if (kind.kind == RefTarget::Kind::GameObject) return {static_cast<GameObject*>(target), nullptr};
    auto* c = static_cast<Component*>(target);
    return {c->gameObject(), kind.kind == RefTarget::Kind::Component ? c : nullptr};
}
}  // namespace

void SaveContext::SaveRef(Object* target, const RefTarget& kind, JsonValue& out) {
    Json& j = AsJson(out);
    if (!target) {
        j = nullptr;
        return;
    }
    const Named named = NamedBy(target, kind);
    if (!named.go) Fail(fmt::format("the {} it refers to is on no object", kind.typeName));
    j = Json::object();
    std::string path;
    if (paths_ && paths_->PathOf(*named.go, path, *this)) {
        j["ref"] = path;
    } else if (std::string asset = assets_ ? assets_->TemplatePathOf(*named.go) : std::string(); !asset.empty()) {
        j["asset"] = asset;
    } else {
        Fail(fmt::format("it refers to \"{}\", which is neither in this file nor the root of a template asset",
                         named.go->name()));
    }
    if (!named.component) return;
    // The loader takes the first component of the named type that the field can hold: it must be this one.
    const ComponentType& type = named.component->type();
    for (const auto& c : named.go->components()) {
        if (!ComponentCasts::IsA(*c, type) || !kind.accepts(*c)) continue;
        if (c.get() != named.component)
            Fail(fmt::format("it refers to a {} on \"{}\" that an earlier {} there hides", type.name, named.go->name(),
                             type.name));
        break;
    }
    j["component"] = type.name;
}

void SaveContext::SaveAsset(const void* asset, const std::type_info& type, JsonValue& out) {
    if (!asset) {
        AsJson(out) = nullptr;
        return;
    }
    std::string path = assets_ ? assets_->AssetPathOf(type, asset) : std::string();
    if (path.empty())
        Fail(fmt::format("the {} it holds was not loaded from an asset file, so it cannot be named",
                         detail::ShortTypeName(type)));
    detail::WriteAssetPath(path, out);
}

}  // namespace loom
