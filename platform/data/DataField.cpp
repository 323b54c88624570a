// DataField lookups through included base classes.
#include "platform/data/DataField.h"

namespace loom {

const DataField* DataField::Find(const ComponentType& type, std::string_view name) {
    for (const auto& f : type.fields) {
        const auto* d = dynamic_cast<const DataField*>(f.get());
        if (!d) continue;
        if (const ComponentType* b = d->base()) {
            // A miss in one base does not end the search; later fields are still tried.
            if (const DataField* found = Find(*b, name)) return found;
        } else if (d->name == name) {
            return d;
        }
    }
    return nullptr;
}

std::string DataField::Names(const ComponentType& type) {
    std::string out;
    for (const auto& f : type.fields) {
        const auto* d = dynamic_cast<const DataField*>(f.get());
        if (!d) continue;
        std::string part = d->base() ? Names(*d->base()) : d->name;
        // A base without data fields would otherwise leave a stray comma.
        if (part.empty()) continue;
        if (!out.empty()) out += ", ";
        out += part;
    }
    return out;
}

}  // namespace loom
