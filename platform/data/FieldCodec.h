// FieldCodec<T>: how a field of type T is read from and written to a data file. Built in: bool,
// integers, float, double, std::string, registered enums (name or number; written by name), registered
// structs (an object of their fields), Vector2/3/4 ([x, y, ...]), Quaternion (Euler degrees [x, y, z] or
// [x, y, z, w]; written as [x, y, z, w]), Color ([r, g, b, a], [r, g, b] or "#RRGGBBAA"/"#RRGGBB";
// written as [r, g, b, a]), Color32 ("#RRGGBBAA"/"#RRGGBB" or [0-255, ...]; written as "#RRGGBBAA"),
// Bounds ({"center", "size"}), Rect ([x, y, w, h] or {"x", "y", "width", "height"}; written as an
// array), std::vector<T>, std::array<T, N>, and Ref<GameObject / Transform / any component> ({"ref":
// "path", "component": "Type"}, {"asset": "prefabs/X.json"} or null).
//
// Values are the opaque JsonValue: this header, which every file that registers fields reaches, never
// compiles the JSON library. The codecs of the built-in types are compiled once, in platform/data.
//
// Another module reads its own types by specialising the codec next to the type, in the type's header:
//     template <> struct loom::FieldCodec<Material*> : loom::AssetPointerCodec<Material> {};
//     template <> struct loom::FieldCodec<AnimationCurve> {
//         static void Load(const JsonValue& value, AnimationCurve& out, LoadContext& ctx);
//         static void Save(const AnimationCurve& in, JsonValue& out, SaveContext& ctx);
//     };
// with the definitions in a .cpp file that includes platform/data/Json.h. A codec reads in place into
// `out` (references are written through that address once the file is built) and fails through ctx
// (ctx.Expected / ctx.Fail), never by leaving a default behind. Save writes into `out`, a null value,
// and fails through its SaveContext when the value cannot be written so that it reads back the same.
#pragma once

#include <array>
#include <cstddef>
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
#include "platform/data/JsonValue.h"
#include "platform/data/LoadContext.h"
#include "platform/data/SaveContext.h"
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
bool LoadBool(const JsonValue& value, LoadContext& ctx);
std::int64_t LoadSigned(const JsonValue& value, std::int64_t min, std::int64_t max, LoadContext& ctx);
std::uint64_t LoadUnsigned(const JsonValue& value, std::uint64_t max, LoadContext& ctx);
double LoadDouble(const JsonValue& value, LoadContext& ctx);
float LoadFloat(const JsonValue& value, LoadContext& ctx);
std::int64_t LoadEnum(const JsonValue& value, const EnumTable& table, LoadContext& ctx);
void LoadStruct(const JsonValue& value, void* object, const StructType& type, LoadContext& ctx);
// The number of elements of an array (failing for anything else), and one of them.
std::size_t ExpectArray(const JsonValue& value, LoadContext& ctx);
void ExpectArrayOf(const JsonValue& value, std::size_t count, LoadContext& ctx);
const JsonValue& Element(const JsonValue& array, std::size_t index);

void SaveBool(bool in, JsonValue& out);
void SaveSigned(std::int64_t in, JsonValue& out);
void SaveUnsigned(std::uint64_t in, JsonValue& out);
void SaveDouble(double in, JsonValue& out, SaveContext& ctx);
void SaveFloat(float in, JsonValue& out, SaveContext& ctx);
void SaveEnum(std::int64_t in, const EnumTable& table, JsonValue& out, SaveContext& ctx);
void SaveStruct(const void* object, const StructType& type, JsonValue& out, SaveContext& ctx);
// Makes `out` an array of `count` nulls, for the elements to be written into.
void MakeArray(JsonValue& out, std::size_t count);
JsonValue& Element(JsonValue& array, std::size_t index);
}  // namespace detail

// Scalars, enums and registered structs; everything else is a specialisation below or elsewhere.
template <typename T>
struct FieldCodec {
    static void Load(const JsonValue& value, T& out, LoadContext& ctx) {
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
    static void Save(const T& in, JsonValue& out, SaveContext& ctx) {
        if constexpr (std::is_same_v<T, bool>) {
            detail::SaveBool(in, out);
        } else if constexpr (std::is_integral_v<T> && std::is_signed_v<T>) {
            detail::SaveSigned(in, out);
        } else if constexpr (std::is_integral_v<T>) {
            detail::SaveUnsigned(in, out);
        } else if constexpr (std::is_same_v<T, float>) {
            detail::SaveFloat(in, out, ctx);
        } else if constexpr (std::is_same_v<T, double>) {
            detail::SaveDouble(in, out, ctx);
        } else if constexpr (std::is_enum_v<T>) {
            detail::SaveEnum(static_cast<std::int64_t>(in), EnumTableOf<T>(), out, ctx);
        } else if constexpr (std::is_class_v<T>) {
            detail::SaveStruct(&in, StructTypeOf<T>(), out, ctx);
        } else {
            static_assert(sizeof(T) == 0, "no FieldCodec for this field type: specialise loom::FieldCodec next to it");
        }
    }
};

// The built-in value types, defined in FieldCodec.cpp.
#define LOOM_DATA_BUILTIN_CODEC(T)                                             \
    template <>                                                                \
    struct FieldCodec<T> {                                                     \
        static void Load(const JsonValue& value, T& out, LoadContext& ctx);    \
        static void Save(const T& in, JsonValue& out, SaveContext& ctx);       \
    };
LOOM_DATA_BUILTIN_CODEC(std::string)
LOOM_DATA_BUILTIN_CODEC(Vector2)
LOOM_DATA_BUILTIN_CODEC(Vector3)
LOOM_DATA_BUILTIN_CODEC(Vector4)
LOOM_DATA_BUILTIN_CODEC(Quaternion)
LOOM_DATA_BUILTIN_CODEC(Color)
LOOM_DATA_BUILTIN_CODEC(Color32)
LOOM_DATA_BUILTIN_CODEC(Bounds)
LOOM_DATA_BUILTIN_CODEC(Rect)
#undef LOOM_DATA_BUILTIN_CODEC

// An array replaces the whole vector.
template <typename U, typename A>
struct FieldCodec<std::vector<U, A>> {
    static void Load(const JsonValue& value, std::vector<U, A>& out, LoadContext& ctx) {
        const std::size_t count = detail::ExpectArray(value, ctx);
        out.clear();
        out.resize(count);
        for (std::size_t i = 0; i < count; ++i) {
            auto at = ctx.At(i);
            if constexpr (std::is_same_v<U, bool>) {  // vector<bool> hands out proxies, not bool&
                bool b = false;
                FieldCodec<bool>::Load(detail::Element(value, i), b, ctx);
                out[i] = b;
            } else {
                FieldCodec<U>::Load(detail::Element(value, i), out[i], ctx);
            }
        }
    }
    static void Save(const std::vector<U, A>& in, JsonValue& out, SaveContext& ctx) {
        detail::MakeArray(out, in.size());
        for (std::size_t i = 0; i < in.size(); ++i) {
            auto at = ctx.At(i);
            if constexpr (std::is_same_v<U, bool>) {
                detail::SaveBool(in[i], detail::Element(out, i));
            } else {
                FieldCodec<U>::Save(in[i], detail::Element(out, i), ctx);
            }
        }
    }
};

// Exactly N values.
template <typename U, std::size_t N>
struct FieldCodec<std::array<U, N>> {
    static void Load(const JsonValue& value, std::array<U, N>& out, LoadContext& ctx) {
        detail::ExpectArrayOf(value, N, ctx);
        for (std::size_t i = 0; i < N; ++i) {
            auto at = ctx.At(i);
            FieldCodec<U>::Load(detail::Element(value, i), out[i], ctx);
        }
    }
    static void Save(const std::array<U, N>& in, JsonValue& out, SaveContext& ctx) {
        detail::MakeArray(out, N);
        for (std::size_t i = 0; i < N; ++i) {
            auto at = ctx.At(i);
            FieldCodec<U>::Save(in[i], detail::Element(out, i), ctx);
        }
    }
};

// A reference to an object or component of the same file ({"ref"}), to a template asset ({"asset"},
// its root or a component on it), or null. Resolved once the whole file is built.
template <typename U>
struct FieldCodec<Ref<U>> {
    static const RefTarget& Target() {
        static const std::string typeName = detail::ShortTypeName(typeid(U));
        static const RefTarget target = [] {
            RefTarget t;
            t.typeName = typeName;
            if constexpr (std::is_same_v<U, GameObject>) {
                t.kind = RefTarget::Kind::GameObject;
            } else if constexpr (std::is_same_v<U, Transform>) {
                t.kind = RefTarget::Kind::Transform;
            } else {
                static_assert(std::is_base_of_v<Component, U>, "Ref fields hold a GameObject, a Transform or a component");
                t.kind = RefTarget::Kind::Component;
                t.accepts = [](Component& c) { return dynamic_cast<U*>(&c) != nullptr; };
            }
            return t;
        }();
        return target;
    }
    static void Load(const JsonValue& value, Ref<U>& out, LoadContext& ctx) {
        Ref<U>* slot = &out;
        ctx.LoadRef(value, Target(), [slot](Object* o) { *slot = o ? dynamic_cast<U*>(o) : nullptr; });
    }
    static void Save(const Ref<U>& in, JsonValue& out, SaveContext& ctx) { ctx.SaveRef(in.get(), Target(), out); }
};

}  // namespace loom
