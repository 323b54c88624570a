// EnumTable: the names and values of an enumeration registered with LOOM_ENUM, so data files may give
// either ("Swing" or 2). One table per enum type, made on first use.
#pragma once

#include <cstdint>
#include <string>
#include <string_view>
#include <typeinfo>
#include <utility>
#include <vector>

#include "platform/core/ComponentType.h"

namespace loom {

struct EnumTable {
    std::string name;  // the enum's own name, for messages
    bool registered = false;
    std::vector<std::pair<std::string, std::int64_t>> entries;  // in declaration order

    // `names` is the macro's argument text ("A, B, C"); `values` the same enumerators, in order.
    void Register(std::string_view names, std::vector<std::int64_t> values);
    const std::int64_t* Find(std::string_view entry) const;
    bool Has(std::int64_t value) const;
    std::string_view NameOf(std::int64_t value) const;  // "" when the value has no name
    std::string Names() const;                          // "A, B, C"
};

template <typename E>
EnumTable& EnumTableOf() {
    static EnumTable table = [] {
        EnumTable t;
        t.name = detail::ShortTypeName(typeid(E));
        return t;
    }();
    return table;
}

// The registered name of a value ("" when it has none), for logs and tools.
template <typename E>
std::string_view EnumName(E value) {
    return EnumTableOf<E>().NameOf(static_cast<std::int64_t>(value));
}

}  // namespace loom
