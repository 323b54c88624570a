// AssetPointerCodec<T>: the codec for a field that points at a typed asset ({"asset": "materials/X.json"}
// or null), for modules to reuse when they specialise FieldCodec next to their asset types:
//     template <> struct loom::FieldCodec<Material*> : loom::AssetPointerCodec<Material> {};
// The asset is loaded through the file's asset database (once per program), so the pointer stays valid.
#pragma once

#include "platform/data/AssetDatabase.h"
#include "platform/data/Json.h"
#include "platform/data/LoadContext.h"

namespace loom {

template <typename T>
struct AssetPointerCodec {
    static void Load(const Json& value, T*& out, LoadContext& ctx) {
        if (value.is_null()) {
            out = nullptr;
            return;
        }
        auto path = value.is_object() ? value.find("asset") : value.end();
        if (!value.is_object() || path == value.end()) ctx.Expected("{\"asset\": \"path\"} or null", value);
        ctx.CheckKeys(value, {"asset"}, "an asset reference");
        auto at = ctx.At("asset");
        if (!path->is_string()) ctx.Expected("an asset path", *path);
        out = ctx.assets().template Load<T>(path->template get<std::string>(), &ctx);
    }
};

}  // namespace loom
