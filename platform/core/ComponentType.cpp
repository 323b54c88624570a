// The registry of component types known by name, for data files.
#include "platform/core/ComponentType.h"

#include <map>
#include <string_view>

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

FieldBase::FieldBase(std::string_view n) : name(n) {}

namespace detail {
// The last name of a class or enum type, read straight from its mangled name (the Itanium C++ ABI that
// every build of ours uses): "N8loomline16PlayerControllerE" (loomline::PlayerController) and
// "6UIRect" (a type outside any namespace) both end in a <length><name> part, and that part is the
// name. The runtime's demangler would do it too, but it is a large piece of code for this one use (a
// sizeable part of the browser build's download). A type this does not read (a template's instance,
// a type local to a function) keeps the compiler's name, which is still one word and stable.
std::string ShortTypeName(const std::type_info& t) {
    const std::string_view mangled = t.name();
    std::string_view rest = mangled;
    const bool nested = rest.starts_with('N');
    if (nested) rest.remove_prefix(1);
    std::string_view last;
    while (!rest.empty() && rest.front() >= '0' && rest.front() <= '9') {
        std::size_t length = 0;
        while (!rest.empty() && rest.front() >= '0' && rest.front() <= '9' && length <= mangled.size()) {
            length = length * 10 + static_cast<std::size_t>(rest.front() - '0');
            rest.remove_prefix(1);
        }
        if (length == 0 || length > rest.size()) return std::string(mangled);
        last = rest.substr(0, length);
        rest.remove_prefix(length);
    }
    if (last.empty() || rest != (nested ? "E" : "")) return std::string(mangled);
    return std::string(last);
}
}  // namespace detail

}  // namespace loom
