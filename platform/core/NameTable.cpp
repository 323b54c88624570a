// The interned names behind the engine's ids.
#include "platform/core/NameTable.h"

namespace loom {

std::uint32_t NameTable::Intern(std::string_view name) {
    if (auto it = ids_.find(name); it != ids_.end()) return it->second;
    // Ids count up from 0 in the order of adding, so an id is also the index that Name reads.
    const auto id = static_cast<std::uint32_t>(texts_.size());
    texts_.emplace_back(name);
    // The key must view the stored copy, as the caller's characters may not outlive the call; so
    // the text goes in first.
    ids_.emplace(texts_.back(), id);
    return id;
}

std::optional<std::uint32_t> NameTable::Find(std::string_view name) const {
    if (auto it = ids_.find(name); it != ids_.end()) return it->second;
    return std::nullopt;
}

std::string NameTable::List() const {
    std::string out;
    for (const std::string& t : texts_) {
        if (!out.empty()) out += ", ";
        out += t;
    }
    return out;
}

}  // namespace loom
