// RefTarget: what a reference field holds, so reading and writing it pick the same target on the named
// object: the object itself, its Transform, or its first component of the field's type (or of the type
// named in the file).
#pragma once

#include <string_view>

namespace loom {

class Component;

struct RefTarget {
    enum class Kind { GameObject, Transform, Component };
    Kind kind = Kind::GameObject;
    std::string_view typeName;              // for messages
    bool (*accepts)(Component&) = nullptr;  // Kind::Component: the field can hold it
};

}  // namespace loom
