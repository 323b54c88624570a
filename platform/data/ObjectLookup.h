// ObjectLookup: how one file names its own objects in references. A template names them relative to
// its root ("." is the root, "Left/Panel" a grandchild); a scene starts with a root object's name.
#pragma once

#include <string_view>

namespace loom {

class GameObject;

class ObjectLookup {
public:
    virtual ~ObjectLookup() = default;
    // The object at `path` in this file, or null.
    virtual GameObject* FindObject(std::string_view path) const = 0;
    // How paths are written in this file, for error messages ("relative to the template's root").
    virtual std::string_view PathRule() const = 0;
};

}  // namespace loom
