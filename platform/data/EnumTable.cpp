// EnumTable: parsing the macro's name list and looking entries up.
#include "platform/data/EnumTable.h"

#include <fmt/format.h>

namespace loom {

// Splits the enumerator text at its commas and pairs each trimmed name with the value at the same
// position, then answers lookups by scanning those pairs in order. Registering again replaces the
// earlier entries.
void EnumTable::Register(std::string_view names, std::vector<std::int64_t> values) {
    entries.clear();
    std::size_t i = 0;
    while (!names.empty() && i < values.size()) {
        std::size_t comma = names.find(',');
        // With no comma left, find gives npos and substr takes the whole remainder, which is the
        // last name.
        std::string_view part = names.substr(0, comma);
        while (!part.empty() && (part.front() == ' ' || part.front() == '\t' || part.front() == '\n')) part.remove_prefix(1);
        while (!part.empty() && (part.back() == ' ' || part.back() == '\t' || part.back() == '\n')) part.remove_suffix(1);
        entries.emplace_back(std::string(part), values[i++]);
        names = comma == std::string_view::npos ? std::string_view{} : names.substr(comma + 1);
    }
    registered = true;
}

// The pointer refers into entries, so a later Register invalidates it.
const std::int64_t* EnumTable::Find(std::string_view entry) const {
    for (const auto& [n, v] : entries)
        if (n == entry) return &v;
    return nullptr;
}

bool EnumTable::Has(std::int64_t value) const {
    for (const auto& e : entries)
        if (e.second == value) return true;
    return false;
}

// When two names share a value, the one declared first is returned.
std::string_view EnumTable::NameOf(std::int64_t value) const {
    for (const auto& [n, v] : entries)
        if (v == value) return n;
    return {};
}

std::string EnumTable::Names() const {
    std::string out;
    for (const auto& e : entries) {
        if (!out.empty()) out += ", ";
        out += e.first;
    }
    return out;
}

}  // namespace loom
