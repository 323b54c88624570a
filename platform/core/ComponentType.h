// What the engine knows about a component class: its name, execution order, which per-frame hooks it
// overrides (so a frame calls only those), how to create one, and its data fields. The data loader
// registers the fields (platform/data); cloning copies them, remapping references into the clone.
#pragma once

#include <memory>
#include <string>
#include <string_view>
#include <type_traits>
#include <typeinfo>
#include <vector>

#include "platform/core/Ref.h"

namespace loom {

class Component;
class Object;

// Maps objects of a cloned template to their copies; anything outside the template maps to itself.
class CloneMap {
public:
    virtual ~CloneMap() = default;
    virtual Object* Map(Object* source) const = 0;
};

// Copies one field from a template's component to its clone. Refs into the template follow the clone.
template <typename T>
struct FieldCopier {
    static void Copy(const T& src, T& dst, const CloneMap&) { dst = src; }
};
template <typename U>
struct FieldCopier<Ref<U>> {
    static void Copy(const Ref<U>& src, Ref<U>& dst, const CloneMap& map) {
        U* s = src.get();
        dst = s ? dynamic_cast<U*>(map.Map(s)) : nullptr;
    }
};
template <typename U, typename A>
struct FieldCopier<std::vector<U, A>> {
    static void Copy(const std::vector<U, A>& src, std::vector<U, A>& dst, const CloneMap& map) {
        dst.resize(src.size());
        for (std::size_t i = 0; i < src.size(); ++i) FieldCopier<U>::Copy(src[i], dst[i], map);
    }
};

class FieldBase {
public:
    // Out of line, so that registering a field builds its name in one place rather than in every class's
    // registration (they run at start-up, and the browser downloads their code).
    explicit FieldBase(std::string_view n);
    virtual ~FieldBase() = default;
    virtual void Copy(const Component& src, Component& dst, const CloneMap& map) const = 0;
    std::string name;
};

enum HookBits : unsigned {
    kHookFixedUpdate = 1u << 0,
    kHookUpdate = 1u << 1,
    kHookLateUpdate = 1u << 2,
};

struct ComponentType {
    std::string name;
    int executionOrder = 0;
    unsigned hooks = 0;
    Component* (*create)() = nullptr;  // null for abstract classes
    std::vector<std::unique_ptr<FieldBase>> fields;
    const std::type_info* cppType = nullptr;

    // Types known by name (registered for data files).
    static ComponentType* Find(std::string_view name);
    static void RegisterName(ComponentType& type);
    static std::vector<const ComponentType*> All();
};

namespace detail {
std::string ShortTypeName(const std::type_info& t);

template <typename T>
constexpr int ExecutionOrderOf() {
    if constexpr (requires { T::kExecutionOrder; }) return T::kExecutionOrder;
    else return 0;
}
}  // namespace detail

// The one descriptor of T, made on first use. A class sets its order with
//   static constexpr int kExecutionOrder = -1;
template <typename T>
ComponentType& TypeOf();

}  // namespace loom
