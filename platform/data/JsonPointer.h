// JsonPointer: appending to an RFC 6901 pointer ("/objects/0/name"), shared by reading and writing so
// that both name a value the same way.
#pragma once

#include <cstddef>
#include <string>
#include <string_view>

namespace loom {

class JsonPointer {
public:
    // "/key", with '~' and '/' escaped as "~0" and "~1".
    static void AppendKey(std::string& pointer, std::string_view key);
    static void AppendIndex(std::string& pointer, std::size_t index);
};

}  // namespace loom
