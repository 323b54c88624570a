// Tag: the label a scene object carries ("Untagged" unless set), interned once. The engine declares
// "Untagged" and "MainCamera"; the game declares its own through constants
// (`static inline const loom::Tag diamondName{"Diamond"};`), so a misspelt tag in code does not
// compile. A scene or template file may only use a declared tag: the loader resolves the name with
// Find and refuses an unknown one with the file and the JSON pointer, so a typo in data cannot leave
// an object that no contact ever recognises.
//
// A tag is a number for the life of the process; comparing two is an integer test.
#pragma once

#include <cstdint>
#include <optional>
#include <string>
#include <string_view>

namespace loom {

class Tag {
public:
    // "Untagged".
    Tag() = default;
    // Declares the tag (once per text; declaring it again gives the same tag).
    explicit Tag(std::string_view name);

    static Tag Untagged() { return Tag(); }
    static Tag MainCamera();
    // The declared tag of that name, or nothing.
    static std::optional<Tag> Find(std::string_view name);
    // Every declared tag, in declaration order, separated by ", ".
    static std::string Declared();

    std::string_view name() const;
    std::uint32_t value() const { return value_; }
    bool operator==(const Tag& o) const { return value_ == o.value_; }

private:
    explicit Tag(std::uint32_t value) : value_(value) {}
    std::uint32_t value_ = 0;
};

}  // namespace loom
