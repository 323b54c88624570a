// NameTable: a process-wide set of interned names, each a small number for the life of the process (the
// same text always gives the same number). The engine's named ids (tags, animator names, clip floats)
// each keep one, so a comparison in a frame is an integer test, and a loader can tell a name the game
// declared from a misspelt one without keeping strings of its own.
//
// Names are added at start-up (ids declared at namespace scope) and while data loads; a table is made
// on first use, so ids declared in any library can be made during static initialisation.
#pragma once

#include <cstdint>
#include <deque>
#include <optional>
#include <string>
#include <string_view>
#include <unordered_map>

namespace loom {

class NameTable {
public:
    // The name's number, added when the table does not hold it yet.
    std::uint32_t Intern(std::string_view name);
    std::optional<std::uint32_t> Find(std::string_view name) const;
    std::string_view Name(std::uint32_t id) const { return texts_[id]; }
    std::uint32_t size() const { return static_cast<std::uint32_t>(texts_.size()); }
    // Every name in the order it was added, separated by ", " (for the message that refuses a name).
    std::string List() const;

private:
    std::deque<std::string> texts_;  // stable addresses: the map's keys view them
    std::unordered_map<std::string_view, std::uint32_t> ids_;
};

}  // namespace loom
