// AssetPointerCodec: the {"asset": path} shape, its checks, and loading through the asset database.
#include "platform/data/AssetPointerCodec.h"

#include "platform/data/AssetDatabase.h"
#include "platform/data/Json.h"

namespace loom::detail {

// Converts between the asset reference shape and a plain path, and loads the asset a path names.
// LoadAssetPointer gets its path from ReadAssetPath, where false means null and becomes a null
// pointer.
bool ReadAssetPath(const JsonValue& opaque, LoadContext& ctx, std::string& path) {
    const Json& value = AsJson(opaque);
    if (value.is_null()) return false;
    if (!value.is_object() || !value.contains("asset")) ctx.Expected("{\"asset\": \"path\"} or null", value);
    ctx.CheckKeys(value, {"asset"}, "an asset reference");
    auto at = ctx.At("asset");
    const Json& p = value["asset"];
    if (!p.is_string() || p.get_ref<const std::string&>().empty()) ctx.Expected("an asset path", p);
    path = ctx.assets().CheckPath(p.get_ref<const std::string&>(), &ctx);
    return true;
}

void WriteAssetPath(std::string_view path, JsonValue& out) {
    // An empty path stands for no asset and becomes null, which ReadAssetPath reads back as false.
    if (path.empty()) AsJson(out) = nullptr;
    else AsJson(out) = Json{{"asset", std::string(path)}};
}

void* LoadAssetPointer(const JsonValue& value, const std::type_info& type, LoadContext& ctx) {
    std::string path;
    if (!ReadAssetPath(value, ctx, path)) return nullptr;
    // The scope inside ReadAssetPath ended when it returned, so it is opened again for errors
    // raised by the load.
    auto at = ctx.At("asset");
    return ctx.assets().LoadErased(type, path, &ctx);
}

}  // namespace loom::detail
