// MeshLibrary: the name → generator table, the meshes built from it, and the codec of mesh fields.
// Meshes are not an AssetDatabase kind: "meshes/<Name>" resolves here, so code (MeshLibrary::Get) and
// data files share one object per name.
#include "platform/render/MeshLibrary.h"

#include <map>

#include <fmt/format.h>

#include "platform/data/LoadContext.h"
#include "platform/data/AssetPointerCodec.h"
#include "platform/data/SaveContext.h"

#include "platform/render/MeshPrimitives.h"

namespace loom {

namespace {
// Keeps one table from name to generator and built mesh, which registration, lookup and the mesh
// field codec all go through. Get runs a generator when its name is first asked for and stores the
// result, so later calls return the same pointer. Load turns an asset path into that pointer
// through Get. Save goes the other way, searching the table for the pointer's address, so it can
// name only meshes already built here.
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
    // An existing name keeps its built mesh, so a generator registered after that is stored but
    // not run.
    Entry& e = Table()[std::move(name)];
    e.generator = std::move(generator);
    return true;
}

bool MeshLibrary::Has(std::string_view name) { return Table().find(name) != Table().end(); }

Mesh* MeshLibrary::Get(std::string_view name) {
    auto it = Table().find(name);
    if (it == Table().end()) return nullptr;
    Entry& e = it->second;
    // A generator that returns null leaves the entry unbuilt, and the next Get runs it again.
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

void FieldCodec<Mesh*>::Load(const JsonValue& value, Mesh*& out, LoadContext& ctx) {
    std::string path;
    if (!detail::ReadAssetPath(value, ctx, path)) {
        out = nullptr;
        return;
    }
    constexpr std::string_view kPrefix = "meshes/";
    auto at = ctx.At("asset");
    if (!path.starts_with(kPrefix))
        ctx.Fail(fmt::format("\"{}\" is not a mesh; meshes are \"meshes/<Name>\" of the mesh library", path));
    // "meshes/Cube" loses its 7-character prefix and "Cube" is looked up, case included. The view
    // points into path, which must outlive it.
    const std::string_view name = std::string_view(path).substr(kPrefix.size());
    out = MeshLibrary::Get(name);
    if (!out)
        ctx.Fail(fmt::format("no mesh \"{}\" in the mesh library; it has {}", name, fmt::join(MeshLibrary::Names(), ", ")));
}

void FieldCodec<Mesh*>::Save(Mesh* const& in, JsonValue& out, SaveContext& ctx) {
    // Has to come before the search: entries not built yet hold null, so a null pointer would
    // match one of them and be saved under its name.
    if (!in) {
        detail::WriteAssetPath("", out);  // null
        return;
    }
    for (const auto& [name, entry] : Table())
        if (entry.mesh.get() == in) {
            detail::WriteAssetPath("meshes/" + name, out);
            return;
        }
    // A filter's own copy from MeshFilter::mesh() ends up here, since the table does not hold it.
    ctx.Fail(fmt::format("the mesh \"{}\" is not one of the mesh library's, so it cannot be named", in->name()));
}

}  // namespace loom
