// JsonPointer: the escapes of RFC 6901.
#include "platform/data/JsonPointer.h"

namespace loom {

// Appends one step to a pointer string the caller owns; the returned Scope remembers the old
// length, so nested scopes must end innermost first.
JsonPointer::Scope JsonPointer::Key(std::string& pointer, std::string_view key) {
    const std::size_t restore = pointer.size();
    pointer.push_back('/');
    for (char c : key) {
        // Escaping goes character by character: the key "a/b~" is appended as "/a~1b~0".
        if (c == '~') pointer += "~0";
        else if (c == '/') pointer += "~1";
        else pointer.push_back(c);
    }
    return Scope(pointer, restore);
}

JsonPointer::Scope JsonPointer::Index(std::string& pointer, std::size_t index) {
    const std::size_t restore = pointer.size();
    pointer.push_back('/');
    pointer += std::to_string(index);
    return Scope(pointer, restore);
}

}  // namespace loom
