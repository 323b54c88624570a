// Shader property names ("_Color", "_RimMin", "sliceCentre") interned to small integer ids. Materials
// and property blocks key their values by id, so a steady frame that sets a property by name compares
// ids, not strings; the GL side maps ids to uniform locations once per shader.
#pragma once

#include <string>
#include <string_view>

namespace loom {

class PropertyName {
public:
    // The id of `name`, giving it one on first use. Ids start at 0 and are dense.
    static int ToId(std::string_view name);
    // The name of an id handed out by ToId.
    static const std::string& Name(int id);
    static int Count();
};

}  // namespace loom
