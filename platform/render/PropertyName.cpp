// PropertyName: the one table of interned shader property names.
#include "platform/render/PropertyName.h"

#include <deque>
#include <unordered_map>

namespace loom {

namespace {
struct Table {
    std::deque<std::string> names;  // a deque keeps the strings (and the views keyed on them) in place
    std::unordered_map<std::string_view, int> ids;
};
Table& Names() {
    static Table table;
    return table;
}
}  // namespace

int PropertyName::ToId(std::string_view name) {
    Table& t = Names();
    if (auto it = t.ids.find(name); it != t.ids.end()) return it->second;
    const int id = static_cast<int>(t.names.size());
    t.names.emplace_back(name);
    t.ids.emplace(t.names.back(), id);
    return id;
}

const std::string& PropertyName::Name(int id) { return Names().names.at(static_cast<std::size_t>(id)); }

int PropertyName::Count() { return static_cast<int>(Names().names.size()); }

}  // namespace loom
