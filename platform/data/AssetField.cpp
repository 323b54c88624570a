// AssetField: the {"asset": path} shape and its checks.
#include "platform/data/AssetField.h"

#include <fmt/format.h>

#include "platform/data/AssetDatabase.h"
#include "platform/data/LoadContext.h"

namespace loom {

// Settles null first, then checks the object, its key and the string in that order, because each
// read depends on the check before it and on ctx.Expected not returning; path is assigned only
// after CheckPath has accepted the string.
bool AssetField::ReadPath(const Json& value, LoadContext& ctx, const char* example, std::string& path) {
    if (value.is_null()) return false;
    const std::string expected = fmt::format("{{\"asset\": \"{}\"}} or null", example);
    if (!value.is_object() || !value.contains("asset")) ctx.Expected(expected, value);
    ctx.CheckKeys(value, {"asset"}, "an asset reference");
    auto at = ctx.At("asset");
    const Json& p = value["asset"];
    if (!p.is_string() || p.get_ref<const std::string&>().empty()) ctx.Expected("an asset path", p);
    path = ctx.assets().CheckPath(p.get_ref<const std::string&>(), &ctx);
    return true;
}

}  // namespace loom
