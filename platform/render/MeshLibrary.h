// MeshLibrary: meshes known by name, made in code on first use. The asset path "meshes/<Name>" in data
// files resolves here. The render module registers the basic shapes (see MeshPrimitives); other modules
// register their own generators by name, usually from a static initialiser:
//     static const bool kRegistered = loom::MeshLibrary::Register("Stairs", &MakeStairs);
// Each mesh is built once and lives as long as the program; every user shares it.
#pragma once

#include <functional>
#include <memory>
#include <string>
#include <string_view>
#include <vector>

#include "platform/render/Mesh.h"

namespace loom {

class MeshLibrary {
public:
    using Generator = std::function<std::unique_ptr<Mesh>()>;

    // Registers (or replaces, before its first use) the generator for `name`. Returns true, so it can
    // initialise a static.
    static bool Register(std::string name, Generator generator);
    static bool Has(std::string_view name);
    // The shared mesh called `name`, built on first use; null for a name nobody registered.
    static Mesh* Get(std::string_view name);
    // Registered names, sorted.
    static std::vector<std::string> Names();
};

}  // namespace loom
