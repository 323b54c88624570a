// MeshLibrary: the name → generator table and the meshes built from it.
#include "platform/render/MeshLibrary.h"

#include <map>

#include "platform/render/MeshPrimitives.h"

namespace loom {

namespace {
struct Entry {
    MeshLibrary::Generator generator;
    std::unique_ptr<Mesh> mesh;
};

// Function-local so that generators registered from other libraries' static initialisers find it built.
std::map<std::string, Entry, std::less<>>& Table() {
    static std::map<std::string, Entry, std::less<>> table = [] {
        std::map<std::string, Entry, std::less<>> t;
        t["Cube"].generator = &MeshPrimitives::Cube;
        t["Sphere"].generator = &MeshPrimitives::Sphere;
        t["Cylinder"].generator = &MeshPrimitives::Cylinder;
        t["Capsule"].generator = &MeshPrimitives::Capsule;
        t["Plane"].generator = &MeshPrimitives::Plane;
        t["Quad"].generator = &MeshPrimitives::Quad;
        t["Cone"].generator = &MeshPrimitives::Cone;
        t["Torus"].generator = &MeshPrimitives::Torus;
        return t;
    }();
    return table;
}
}  // namespace

bool MeshLibrary::Register(std::string name, Generator generator) {
    Entry& e = Table()[std::move(name)];
    e.generator = std::move(generator);
    return true;
}

bool MeshLibrary::Has(std::string_view name) { return Table().find(name) != Table().end(); }

Mesh* MeshLibrary::Get(std::string_view name) {
    auto it = Table().find(name);
    if (it == Table().end()) return nullptr;
    Entry& e = it->second;
    if (!e.mesh && e.generator) {
        e.mesh = e.generator();
        if (e.mesh && e.mesh->name().empty()) e.mesh->setName(it->first);
    }
    return e.mesh.get();
}

std::vector<std::string> MeshLibrary::Names() {
    std::vector<std::string> names;
    for (const auto& [name, entry] : Table()) names.push_back(name);
    return names;
}

}  // namespace loom
