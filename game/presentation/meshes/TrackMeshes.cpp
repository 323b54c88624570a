// TrackMeshes: slabs, steps and the podium.
#include "game/presentation/meshes/TrackMeshes.h"

#include "game/presentation/meshes/MeshBuilder.h"

namespace loomline {

// Builds the walkable pieces with MeshBuilder, using two submeshes so that treads or trims can
// have their own material. The slab's bevels count as sides, since Box sends just the flat top to
// slot 0.
std::unique_ptr<loom::Mesh> TrackMeshes::Platform() {
    MeshBuilder b(2);
    b.SetSubmesh(1);
    b.Box({1, 1, 1}, 0.03f, 0);
    return b.Build("Platform");
}

std::unique_ptr<loom::Mesh> TrackMeshes::FinishStep() {
    MeshBuilder b(2);
    b.SetSubmesh(0);
    b.SetTransform({0, -0.04f, 0});
    b.Box({1, 0.92f, 1}, 0.04f);
    // A rounded nose along the front edge of the tread.
    b.SetSubmesh(1);
    // The box's top is at 0.42; the nose, 0.07 around y 0.43, brings the full height to 0.5.
    b.SetTransform({0, 0.43f, 0.47f}, {0, 0, 90});
    b.Cylinder(0.07f, 1.0f, 10);
    return b.Build("FinishStep");
}

std::unique_ptr<loom::Mesh> TrackMeshes::Podium() {
    MeshBuilder b(2);
    const float radii[3] = {1.5f, 1.2f, 0.9f};
    float y = 0;
    for (float r : radii) {
        b.SetSubmesh(0);
        b.Lathe({{0, y}, {r, y, true}, {r, y + 0.3f, true}, {0, y + 0.3f}}, 24);
        b.SetSubmesh(1);
        b.Lathe({{r + 0.02f, y + 0.24f, true}, {r + 0.02f, y + 0.3f, true}, {r - 0.06f, y + 0.32f, true}}, 24);
        // Tiers are 0.3 tall but start at 0, 0.33 and 0.66, leaving room for the sloping rim,
        // which ends at y + 0.32.
        y += 0.33f;
    }
    return b.Build("Podium");
}

}  // namespace loomline
