// DoorMeshes: the gate, its panels and the two signs.
#include "game/presentation/meshes/DoorMeshes.h"

#include "game/presentation/meshes/MeshBuilder.h"

namespace loomline {

using loom::Vector2;

// Builds the gate's pieces from boxes placed by their centres, each with its own builder and a
// single submesh. The sizes depend on each other: posts 0.36 thick and 5.4 apart leave 5.04 clear,
// so a 5-wide panel centred at x ±2.7 has 0.02 to spare on each side.
std::unique_ptr<loom::Mesh> DoorMeshes::Frame() {
    MeshBuilder b(1);
    for (float x : {-5.4f, 0.0f, 5.4f}) {
        b.SetTransform({x, 2.2f, 0});
        b.Box({0.36f, 4.4f, 0.36f}, 0.06f);
        b.SetTransform({x, 0.1f, 0});
        b.Box({0.56f, 0.2f, 0.56f}, 0.05f);
    }
    b.SetTransform({0, 4.45f, 0});
    b.Box({11.3f, 0.4f, 0.46f}, 0.08f);
    return b.Build("DoorFrame");
}

std::unique_ptr<loom::Mesh> DoorMeshes::Panel() {
    MeshBuilder b(1);
    b.SetTransform({0, 2.0f, 0});
    b.Box({5.0f, 4.0f, 0.08f}, 0.02f);
    return b.Build("DoorPanel");
}

std::unique_ptr<loom::Mesh> DoorMeshes::SignCorrect() {
    MeshBuilder b(1);
    // Two bars meeting at the tick's foot.
    b.SetTransform({-0.24f, -0.08f, 0}, {0, 0, 45});
    b.Box({0.2f, 0.5f, 0.2f}, 0.04f);
    // The bars' lower ends fall near (−0.06, −0.26) and (−0.11, −0.31), close enough for their 0.2
    // thickness to overlap.
    b.SetTransform({0.16f, 0.08f, 0}, {0, 0, -35});
    b.Box({0.2f, 0.95f, 0.2f}, 0.04f);
    return b.Build("SignCorrect");
}

std::unique_ptr<loom::Mesh> DoorMeshes::SignWrong() {
    MeshBuilder b(1);
    for (float angle : {45.0f, -45.0f}) {
        b.SetTransform({0, 0, 0}, {0, 0, angle});
        b.Box({0.22f, 1.0f, 0.2f}, 0.04f);
    }
    return b.Build("SignWrong");
}

}  // namespace loomline
