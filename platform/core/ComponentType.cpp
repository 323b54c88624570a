// The registry of component types known by name, for data files.
#include "platform/core/ComponentType.h"

#include <cxxabi.h>

#include <cstdlib>
#include <map>

namespace loom {
namespace {
// Maps short type names to component types so that data can refer to them by name. The map is
// built on first use, so registration works however early it happens. It stores bare pointers, so
// a registered type must stay alive as long as lookups go on.
std::map<std::string, ComponentType*, std::less<>>& Registry() {
    static std::map<std::string, ComponentType*, std::less<>> registry;
    return registry;
}
}  // namespace

ComponentType* ComponentType::Find(std::string_view name) {
    auto& r = Registry();
    auto it = r.find(name);
    return it == r.end() ? nullptr : it->second;
}

// Registering a second type under the same name replaces the first.
void ComponentType::RegisterName(ComponentType& type) { Registry()[type.name] = &type; }

std::vector<const ComponentType*> ComponentType::All() {
    std::vector<const ComponentType*> out;
    for (const auto& [name, type] : Registry()) out.push_back(type);
    return out;
}

namespace detail {
// Turns loom::AudioSource into AudioSource; if demangling fails, the raw name is used.
std::string ShortTypeName(const std::type_info& t) {
    int status = 0;
    char* demangled = abi::__cxa_demangle(t.name(), nullptr, nullptr, &status);
    std::string name = status == 0 && demangled ? demangled : t.name();
    // The demangled buffer comes from malloc and is ours to free; name already holds a copy.
    std::free(demangled);
    if (auto colon = name.rfind("::"); colon != std::string::npos) name = name.substr(colon + 2);
    return name;
}
}  // namespace detail

}  // namespace loom
