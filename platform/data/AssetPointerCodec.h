// AssetPointerCodec<T>: the codec for a field that points at a typed asset ({"asset": "materials/X.json"}
// or null), for modules to reuse when they specialise FieldCodec next to their asset types:
//     template <> struct loom::FieldCodec<Material*> : loom::AssetPointerCodec<Material> {};
// The asset is loaded through the file's asset database (once per program), so the pointer stays valid;
// writing names the path it was loaded from.
#pragma once

#include <string>
#include <string_view>
#include <typeinfo>

#include "platform/data/JsonValue.h"
#include "platform/data/LoadContext.h"
#include "platform/data/SaveContext.h"

namespace loom {

namespace detail {
// {"asset": "path"} or null: false for null, else true with the checked path (relative to the assets
// folder). Fails through ctx for anything else.
bool ReadAssetPath(const JsonValue& value, LoadContext& ctx, std::string& path);
// {"asset": "path"} for an asset's path; null for "".
void WriteAssetPath(std::string_view path, JsonValue& out);
void* LoadAssetPointer(const JsonValue& value, const std::type_info& type, LoadContext& ctx);
}  // namespace detail

template <typename T>
struct AssetPointerCodec {
    static void Load(const JsonValue& value, T*& out, LoadContext& ctx) {
        out = static_cast<T*>(detail::LoadAssetPointer(value, typeid(T), ctx));
    }
    static void Save(T* const& in, JsonValue& out, SaveContext& ctx) { ctx.SaveAsset(in, typeid(T), out); }
};

}  // namespace loom
