// The cast table, plus the one built-in entry: every object's Transform.
#include "platform/data/ComponentCasts.h"

#include <unordered_map>

#include "platform/core/Transform.h"

namespace loom {
namespace {
// Maps a component type, by address, to a function that tests whether a component is of that type;
// Register fills the map and IsA consults it.
std::unordered_map<const ComponentType*, ComponentCasts::Test>& Table() {
    // Built on the first call, so Register works even during static initialisation.
    static std::unordered_map<const ComponentType*, ComponentCasts::Test> table = [] {
        std::unordered_map<const ComponentType*, ComponentCasts::Test> t;
        t[&TypeOf<Transform>()] = [](const Component& c) { return dynamic_cast<const Transform*>(&c) != nullptr; };
        return t;
    }();
    return table;
}
}  // namespace

void ComponentCasts::Register(const ComponentType& type, Test isA) { Table()[&type] = isA; }

bool ComponentCasts::IsA(const Component& c, const ComponentType& type) {
    auto& t = Table();
    auto it = t.find(&type);
    // A type with no entry matches only components of exactly that type.
    return it != t.end() ? it->second(c) : &c.type() == &type;
}

}  // namespace loom
