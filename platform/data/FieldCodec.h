// FieldCodec<T>: how a field of type T is read from JSON. Built in: bool, integers, float, double,
// std::string, registered enums (name or number), registered structs (an object of their fields),
// Vector2/3/4 ([x, y, ...]), Quaternion (Euler degrees [x, y, z] or [x, y, z, w]), Color ([r, g, b, a],
// [r, g, b] or "#RRGGBBAA"/"#RRGGBB"), Color32 ("#RRGGBBAA"/"#RRGGBB" or [0-255, ...]), Bounds
// ({"center", "size"}), Rect ([x, y, w, h] or {"x", "y", "width", "height"}), std::vector<T>,
// std::array<T, N>, and Ref<GameObject / Transform / any component> ({"ref": "path", "component":
// "Type"}, {"asset": "prefabs/X.json"} or null).
//
// Another module reads its own types by specialising the codec next to the type, in the type's header:
//     template <> struct loom::FieldCodec<Material*> : loom::AssetPointerCodec<Material> {};
//     template <> struct loom::FieldCodec<AnimationCurve> {
//         static void Load(const Json& value, AnimationCurve& out, LoadContext& ctx);
//     };
// A codec reads in place into `out` (references are written through that address once the file is
// built) and fails through ctx (ctx.Expected / ctx.Fail), never by leaving a default behind.
#pragma once

#include <array>
#include <cstdint>
#include <limits>
#include <string>
#include <type_traits>
#include <typeinfo>
#include <vector>

#include "platform/core/GameObject.h"
#include "platform/core/Ref.h"
#include "platform/core/Transform.h"
#include "platform/data/EnumTable.h"
#include "platform/data/Json.h"
#include "platform/data/LoadContext.h"
#include "platform/data/StructType.h"
#include "platform/math/Bounds.h"
#include "platform/math/Color.h"
#include "platform/math/Color32.h"
#include "platform/math/Quaternion.h"
#include "platform/math/Rect.h"
#include "platform/math/Vector2.h"
#include "platform/math/Vector3.h"
#include "platform/math/Vector4.h"

namespace loom {

namespace detail {
bool LoadBool(const Json& value, LoadContext& ctx);
std::int64_t LoadSigned(const Json& value, std::int64_t min, std::int64_t max, LoadContext& ctx);
std::uint64_t LoadUnsigned(const Json& value, std::uint64_t max, LoadContext& ctx);
double LoadDouble(const Json& value, LoadContext& ctx);
float LoadFloat(const Json& value, LoadContext& ctx);
std::int64_t LoadEnum(const Json& value, const EnumTable& table, LoadContext& ctx);
void LoadStruct(const Json& value, void* object, const StructType& type, LoadContext& ctx);
void ExpectArray(const Json& value, LoadContext& ctx);
void ExpectArrayOf(const Json& value, std::size_t count, LoadContext& ctx);
}  // namespace detail

// Scalars, enums and registered structs; everything else is a specialisation below or elsewhere.
template <typename T>
struct FieldCodec {
    static void Load(const Json& value, T& out, LoadContext& ctx) {
        if constexpr (std::is_same_v<T, bool>) {
            out = detail::LoadBool(value, ctx);
        } else if constexpr (std::is_integral_v<T> && std::is_signed_v<T>) {
            out = static_cast<T>(detail::LoadSigned(value, std::numeric_limits<T>::min(), std::numeric_limits<T>::max(), ctx));
        } else if constexpr (std::is_integral_v<T>) {
            out = static_cast<T>(detail::LoadUnsigned(value, std::numeric_limits<T>::max(), ctx));
        } else if constexpr (std::is_same_v<T, float>) {
            out = detail::LoadFloat(value, ctx);
        } else if constexpr (std::is_same_v<T, double>) {
            out = detail::LoadDouble(value, ctx);
        } else if constexpr (std::is_enum_v<T>) {
            out = static_cast<T>(detail::LoadEnum(value, EnumTableOf<T>(), ctx));
        } else if constexpr (std::is_class_v<T>) {
            detail::LoadStruct(value, &out, StructTypeOf<T>(), ctx);
        } else {
            static_assert(sizeof(T) == 0, "no FieldCodec for this field type: specialise loom::FieldCodec next to it");
        }
    }
};

template <> struct FieldCodec<std::string> { static void Load(const Json& value, std::string& out, LoadContext& ctx); };
template <> struct FieldCodec<Vector2> { static void Load(const Json& value, Vector2& out, LoadContext& ctx); };
template <> struct FieldCodec<Vector3> { static void Load(const Json& value, Vector3& out, LoadContext& ctx); };
template <> struct FieldCodec<Vector4> { static void Load(const Json& value, Vector4& out, LoadContext& ctx); };
template <> struct FieldCodec<Quaternion> { static void Load(const Json& value, Quaternion& out, LoadContext& ctx); };
template <> struct FieldCodec<Color> { static void Load(const Json& value, Color& out, LoadContext& ctx); };
template <> struct FieldCodec<Color32> { static void Load(const Json& value, Color32& out, LoadContext& ctx); };
template <> struct FieldCodec<Bounds> { static void Load(const Json& value, Bounds& out, LoadContext& ctx); };
template <> struct FieldCodec<Rect> { static void Load(const Json& value, Rect& out, LoadContext& ctx); };

// An array replaces the whole vector.
template <typename U, typename A>
struct FieldCodec<std::vector<U, A>> {
    static void Load(const Json& value, std::vector<U, A>& out, LoadContext& ctx) {
        detail::ExpectArray(value, ctx);
        out.clear();
        out.resize(value.size());
        for (std::size_t i = 0; i < value.size(); ++i) {
            auto at = ctx.At(i);
            if constexpr (std::is_same_v<U, bool>) {  // vector<bool> hands out proxies, not bool&
                bool b = false;
                FieldCodec<bool>::Load(value[i], b, ctx);
                out[i] = b;
            } else {
                FieldCodec<U>::Load(value[i], out[i], ctx);
            }
        }
    }
};

// Exactly N values.
template <typename U, std::size_t N>
struct FieldCodec<std::array<U, N>> {
    static void Load(const Json& value, std::array<U, N>& out, LoadContext& ctx) {
        detail::ExpectArrayOf(value, N, ctx);
        for (std::size_t i = 0; i < N; ++i) {
            auto at = ctx.At(i);
            FieldCodec<U>::Load(value[i], out[i], ctx);
        }
    }
};

// A reference to an object or component of the same file ({"ref"}), to a template asset ({"asset"},
// its root or a component on it), or null. Resolved once the whole file is built.
template <typename U>
struct FieldCodec<Ref<U>> {
    static void Load(const Json& value, Ref<U>& out, LoadContext& ctx) {
        static const std::string typeName = detail::ShortTypeName(typeid(U));
        LoadContext::RefTarget target;
        target.typeName = typeName;
        if constexpr (std::is_same_v<U, GameObject>) {
            target.kind = LoadContext::RefTarget::Kind::GameObject;
        } else if constexpr (std::is_same_v<U, Transform>) {
            target.kind = LoadContext::RefTarget::Kind::Transform;
        } else {
            static_assert(std::is_base_of_v<Component, U>, "Ref fields hold a GameObject, a Transform or a component");
            target.kind = LoadContext::RefTarget::Kind::Component;
            target.accepts = [](Component& c) { return dynamic_cast<U*>(&c) != nullptr; };
        }
        Ref<U>* slot = &out;
        ctx.LoadRef(value, target, [slot](Object* o) { *slot = o ? dynamic_cast<U*>(o) : nullptr; });
    }
};

}  // namespace loom
