// JsonPointer: the escapes of RFC 6901.
#include "platform/data/JsonPointer.h"

namespace loom {

void JsonPointer::AppendKey(std::string& pointer, std::string_view key) {
    pointer.push_back('/');
    for (char c : key) {
        if (c == '~') pointer += "~0";
        else if (c == '/') pointer += "~1";
        else pointer.push_back(c);
    }
}

void JsonPointer::AppendIndex(std::string& pointer, std::size_t index) {
    pointer.push_back('/');
    pointer += std::to_string(index);
}

}  // namespace loom
