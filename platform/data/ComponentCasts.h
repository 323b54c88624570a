// Which registered component type a component counts as: its own class or any registered base class.
// References and template overrides name components by type, and a base name ("Collider") must find a
// derived component (a BoxCollider). Filled by LOOM_COMPONENT.
#pragma once

namespace loom {

class Component;
struct ComponentType;

class ComponentCasts {
public:
    using Test = bool (*)(const Component&);
    static void Register(const ComponentType& type, Test isA);
    // True when `c` is of `type` or derives from it.
    static bool IsA(const Component& c, const ComponentType& type);
};

}  // namespace loom
