// Registering what data files may set (the fields a scene or template file names), in the class's .cpp:
//
//     LOOM_COMPONENT(DoorsController) {              // registered under its class name
//         r.Field("leftDoorRenderers", &DoorsController::leftDoorRenderers);
//         r.Field("scissorEffectTemplate", &DoorsController::scissorEffectTemplate);
//     }
//     LOOM_COMPONENT(BoxCollider) {
//         r.Base<Collider>();                        // Collider's registered fields, as registered there
//         r.Field("size", &BoxCollider::size);       // an inherited member may also be named directly
//     }
//     LOOM_COMPONENT(LevelSpawner) {
//         r.Field("levelSpawnIndexes", &LevelSpawner::levelSpawnIndexes);
//         r.Check(&CheckSpawnerData);                // void(const LevelSpawner&, LoadContext&): rules
//     }                                              // across fields, run once the file's refs resolve
//     LOOM_ENUM(MoveType, Horizontal, Rotate, Swing, Roll)   // enum class or plain enum
//     LOOM_STRUCT(ColorPair) { r.Field("color", &ColorPair::color); r.Field("rim", &ColorPair::rim); }
//
// Field types are those with a FieldCodec (see FieldCodec.h). Only registered fields are read from data,
// written back (TemplateWriter) and copied when a template is cloned; every other member starts from
// its default, like a fresh component, which is what run-time state wants. Use it outside any namespace or inside the class's
// namespace; the class name may be qualified.
#pragma once

#include <functional>
#include <memory>
#include <string>
#include <type_traits>
#include <vector>

#include "platform/core/Component.h"
#include "platform/core/ComponentType.h"
#include "platform/data/DataField.h"
#include "platform/data/EnumTable.h"
#include "platform/data/FieldCodec.h"
#include "platform/data/FieldCopy.h"
#include "platform/data/StructType.h"

namespace loom {
namespace detail {

// One member of component class T (declared in T or in its base C).
template <typename T, typename C, typename M>
class MemberField final : public DataField {
public:
    MemberField(std::string_view n, M C::*member) : DataField(n), member_(member) {}
    void Copy(const Component& src, Component& dst, const CloneMap& map) const override {
        FieldCopy<M>::Copy(static_cast<const T&>(src).*member_, static_cast<T&>(dst).*member_, map);
    }
    void Load(const JsonValue& value, Component& owner, LoadContext& ctx) const override {
        FieldCodec<M>::Load(value, static_cast<T&>(owner).*member_, ctx);
    }
    void Save(const Component& owner, JsonValue& out, SaveContext& ctx) const override {
        FieldCodec<M>::Save(static_cast<const T&>(owner).*member_, out, ctx);
    }

private:
    M C::*member_;
};

// Stands for every field registered for base class B, looked up when used (so registration order
// across files does not matter).
template <typename B>
class BaseFields final : public DataField {
public:
    BaseFields() : DataField("") {}
    void Copy(const Component& src, Component& dst, const CloneMap& map) const override {
        for (const auto& f : TypeOf<B>().fields) f->Copy(src, dst, map);
    }
    void Load(const JsonValue&, Component&, LoadContext&) const override {}
    void Save(const Component&, JsonValue&, SaveContext&) const override {}
    const ComponentType* base() const override { return &TypeOf<B>(); }
};

// One member of struct S (declared in S or in its base C).
template <typename S, typename C, typename M>
class StructMember final : public StructField {
public:
    StructMember(std::string_view n, M C::*member) : StructField(n), member_(member) {}
    void Load(const JsonValue& value, void* object, LoadContext& ctx) const override {
        FieldCodec<M>::Load(value, static_cast<S*>(object)->*member_, ctx);
    }
    void Save(const void* object, JsonValue& out, SaveContext& ctx) const override {
        FieldCodec<M>::Save(static_cast<const S*>(object)->*member_, out, ctx);
    }
    void CopyRefs(const void* src, void* dst, const CloneMap& map) const override {
        if constexpr (MayHoldRefs<M>::value)
            FieldCopy<M>::Copy(static_cast<const S*>(src)->*member_, static_cast<S*>(dst)->*member_, map);
    }
    bool mayHoldRefs() const override { return MayHoldRefs<M>::value; }

private:
    M C::*member_;
};

using CastTest = bool (*)(const Component&);
void RegisterComponentType(ComponentType& type, CastTest isA);
using DataCheck = std::function<void(const Component&, LoadContext&)>;
void RegisterDataCheck(const ComponentType& type, DataCheck check);
// Adds a registered field to its type. Out of line: the registrations of every class run at start-up,
// and what each Field call inlines is code the browser downloads.
void AddField(ComponentType& type, std::unique_ptr<DataField> field);
void AddField(StructType& type, std::unique_ptr<StructField> field, bool mayHoldRefs);

}  // namespace detail

template <typename T>
class ComponentRegistrar {
public:
    explicit ComponentRegistrar(ComponentType& type) : type_(type) {}

    template <typename C, typename M>
    ComponentRegistrar& Field(std::string_view name, M C::*member) {
        static_assert(std::is_base_of_v<C, T>, "the member must belong to the class or one of its bases");
        static_assert(!std::is_function_v<M>, "register data members, not functions");
        detail::AddField(type_, std::make_unique<detail::MemberField<T, C, M>>(name, member));
        return *this;
    }
    // A rule the component's data must meet beyond each field's own type (an index into a list of the
    // same component, a list that must not be empty). It runs when a file that sets the component's
    // fields (a component entry or an override) has resolved its references, at that entry's pointer,
    // and reports with ctx.At(...) and ctx.Fail(...).
    ComponentRegistrar& Check(void (*check)(const T&, LoadContext&)) {
        detail::RegisterDataCheck(type_, [check](const Component& c, LoadContext& ctx) {
            check(static_cast<const T&>(c), ctx);
        });
        return *this;
    }
    // Includes every field registered for base component class B (with its own LOOM_COMPONENT).
    template <typename B>
    ComponentRegistrar& Base() {
        static_assert(std::is_base_of_v<B, T> && !std::is_same_v<B, T>, "Base<B>() needs a base class of the component");
        static_assert(std::is_base_of_v<Component, B>, "Base<B>() includes a component base class");
        type_.fields.push_back(std::make_unique<detail::BaseFields<B>>());
        return *this;
    }

private:
    ComponentType& type_;
};

template <typename S>
class StructRegistrar {
public:
    explicit StructRegistrar(StructType& type) : type_(type) {}

    template <typename C, typename M>
    StructRegistrar& Field(std::string_view name, M C::*member) {
        static_assert(std::is_base_of_v<C, S>, "the member must belong to the struct or one of its bases");
        static_assert(!std::is_function_v<M>, "register data members, not functions");
        detail::AddField(type_, std::make_unique<detail::StructMember<S, C, M>>(name, member),
                         detail::MayHoldRefs<M>::value);
        return *this;
    }

private:
    StructType& type_;
};

template <typename T>
bool RegisterComponent(void (*fill)(ComponentRegistrar<T>&)) {
    static_assert(std::is_base_of_v<Component, T>, "LOOM_COMPONENT registers component classes");
    ComponentType& type = TypeOf<T>();
    detail::RegisterComponentType(type, [](const Component& c) { return dynamic_cast<const T*>(&c) != nullptr; });
    ComponentRegistrar<T> r(type);
    fill(r);
    return true;
}

template <typename S>
bool RegisterStruct(void (*fill)(StructRegistrar<S>&)) {
    StructType& type = StructTypeOf<S>();
    type.registered = true;
    StructRegistrar<S> r(type);
    fill(r);
    return true;
}

template <typename E>
bool RegisterEnum(const char* names, const std::vector<E>& values) {
    static_assert(std::is_enum_v<E>, "LOOM_ENUM registers enumerations");
    std::vector<std::int64_t> v;
    for (E e : values) v.push_back(static_cast<std::int64_t>(e));
    EnumTableOf<E>().Register(names, std::move(v));
    return true;
}

}  // namespace loom

#define LOOM_DATA_CAT2(a, b) a##b
#define LOOM_DATA_CAT(a, b) LOOM_DATA_CAT2(a, b)

#define LOOM_COMPONENT(T)                                                                               \
    static void LOOM_DATA_CAT(loomComponentFields_, __LINE__)(::loom::ComponentRegistrar<T>&);          \
    [[maybe_unused]] static const bool LOOM_DATA_CAT(loomComponentRegistered_, __LINE__) =              \
        ::loom::RegisterComponent<T>(&LOOM_DATA_CAT(loomComponentFields_, __LINE__));                   \
    static void LOOM_DATA_CAT(loomComponentFields_, __LINE__)([[maybe_unused]] ::loom::ComponentRegistrar<T> & r)

#define LOOM_STRUCT(S)                                                                                  \
    static void LOOM_DATA_CAT(loomStructFields_, __LINE__)(::loom::StructRegistrar<S>&);                \
    [[maybe_unused]] static const bool LOOM_DATA_CAT(loomStructRegistered_, __LINE__) =                 \
        ::loom::RegisterStruct<S>(&LOOM_DATA_CAT(loomStructFields_, __LINE__));                         \
    static void LOOM_DATA_CAT(loomStructFields_, __LINE__)([[maybe_unused]] ::loom::StructRegistrar<S> & r)

#define LOOM_ENUM(E, ...)                                                                               \
    [[maybe_unused]] static const bool LOOM_DATA_CAT(loomEnumRegistered_, __LINE__) =                   \
        ::loom::RegisterEnum<E>(#__VA_ARGS__, [] {                                                      \
            using enum E;                                                                               \
            return std::vector<E>{__VA_ARGS__};                                                         \
        }());
