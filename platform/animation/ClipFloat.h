// ClipFloat: the name of a float a clip keys beside its joints (the face's "Smile"), interned once. The
// component that reads a float declares it through a constant
// (`static inline const loom::ClipFloat smileName{"Smile"};`), so a misspelt name in code does not
// compile; a clip file may key only a declared float, and the clip loader refuses an unknown one with the
// file and the JSON pointer, so a typo in a clip cannot leave a face that never moves.
//
// A float is a number for the life of the process; the Animator finds a clip's floats by it.
#pragma once

#include <cstdint>
#include <optional>
#include <string>
#include <string_view>

namespace loom {

class ClipFloat {
public:
    // Declares the float (once per text; declaring it again gives the same float).
    explicit ClipFloat(std::string_view name);

    // The declared float of that name, or nothing.
    static std::optional<ClipFloat> Find(std::string_view name);
    // Every declared float, in declaration order, separated by ", ".
    static std::string Declared();

    std::string_view name() const;
    std::uint32_t value() const { return value_; }
    bool operator==(const ClipFloat& o) const { return value_ == o.value_; }

private:
    explicit ClipFloat(std::uint32_t value) : value_(value) {}
    std::uint32_t value_;
};

}  // namespace loom
