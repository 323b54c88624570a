// FieldCopy<M>: copies one registered field from a template's component to its clone. Leaves use the
// core's FieldCopier<M> (so a Ref into the template follows the clone, one outside stays); vectors,
// arrays and registered structs are walked so the Refs inside them are re-pointed too.
#pragma once

#include <array>
#include <string>
#include <type_traits>
#include <vector>

#include "platform/core/ComponentType.h"
#include "platform/core/Ref.h"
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

// Whether a value of M may hold a Ref, judged from its type alone. Unknown classes might be registered
// structs, so they count (the struct's own table then says for sure).
template <typename M>
struct MayHoldRefs {
    static constexpr bool value =
        !(std::is_arithmetic_v<M> || std::is_enum_v<M> || std::is_pointer_v<M> || std::is_same_v<M, std::string> ||
          std::is_same_v<M, Vector2> || std::is_same_v<M, Vector3> || std::is_same_v<M, Vector4> ||
          std::is_same_v<M, Quaternion> || std::is_same_v<M, Color> || std::is_same_v<M, Color32> ||
          std::is_same_v<M, Bounds> || std::is_same_v<M, Rect>);
};
template <typename U> struct MayHoldRefs<Ref<U>> { static constexpr bool value = true; };
template <typename U, typename A> struct MayHoldRefs<std::vector<U, A>> : MayHoldRefs<U> {};
template <typename U, std::size_t N> struct MayHoldRefs<std::array<U, N>> : MayHoldRefs<U> {};

}  // namespace detail

template <typename M>
struct FieldCopy {
    static void Copy(const M& src, M& dst, const CloneMap& map) {
        FieldCopier<M>::Copy(src, dst, map);
        if constexpr (std::is_class_v<M> && detail::MayHoldRefs<M>::value) {
            const StructType& type = StructTypeOf<M>();
            if (!type.mayHoldRefs) return;
            for (const auto& f : type.fields)
                if (f->mayHoldRefs()) f->CopyRefs(&src, &dst, map);
        }
    }
};

template <typename U>
struct FieldCopy<Ref<U>> {
    static void Copy(const Ref<U>& src, Ref<U>& dst, const CloneMap& map) { FieldCopier<Ref<U>>::Copy(src, dst, map); }
};

template <typename U, typename A>
struct FieldCopy<std::vector<U, A>> {
    static void Copy(const std::vector<U, A>& src, std::vector<U, A>& dst, const CloneMap& map) {
        if constexpr (!detail::MayHoldRefs<U>::value) {
            dst = src;
        } else {
            dst.resize(src.size());
            for (std::size_t i = 0; i < src.size(); ++i) FieldCopy<U>::Copy(src[i], dst[i], map);
        }
    }
};

template <typename U, std::size_t N>
struct FieldCopy<std::array<U, N>> {
    static void Copy(const std::array<U, N>& src, std::array<U, N>& dst, const CloneMap& map) {
        for (std::size_t i = 0; i < N; ++i) FieldCopy<U>::Copy(src[i], dst[i], map);
    }
};

}  // namespace loom
