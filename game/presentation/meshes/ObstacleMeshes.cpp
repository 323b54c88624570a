// ObstacleMeshes: blocks, rollers, spinners, hammers and pillars.
#include "game/presentation/meshes/ObstacleMeshes.h"

#include "game/presentation/meshes/MeshBuilder.h"

namespace loomline {

// Builds the obstacles' meshes, each from a two-submesh MeshBuilder: the main body goes into slot
// 0 and the contrasting part into slot 1. Parts are placed by setting submesh and transform before
// each solid, and they overlap slightly instead of sharing faces, so no gaps show and no surfaces
// coincide.
std::unique_ptr<loom::Mesh> ObstacleMeshes::Block() {
    MeshBuilder b(2);
    b.SetSubmesh(0);
    b.Box({1, 1, 1}, 0.06f);
    // Diagonal stripes standing just proud of the front and back faces.
    b.SetSubmesh(1);
    for (float side : {-1.0f, 1.0f})
        for (int i = -1; i <= 1; ++i) {
            // The stripes are 0.02 thick, so they span 0.495 to 0.515: sunk 0.005 into the face at
            // 0.5 and 0.015 proud of it.
            b.SetTransform({0.26f * static_cast<float>(i), 0, side * 0.505f}, {0, 0, 45}, {1, 1, 1});
            b.Box({0.1f, 0.5f, 0.02f});
        }
    return b.Build("ObstacleBlock");
}

std::unique_ptr<loom::Mesh> ObstacleMeshes::Roller() {
    MeshBuilder b(2);
    b.SetSubmesh(0);
    // Solids are turned about y, so a quarter turn about z lays them along x.
    b.SetTransform({0, 0, 0}, {0, 0, 90});
    b.Cylinder(0.46f, 1.0f, 20);
    b.SetSubmesh(1);
    for (int i = 0; i < 4; ++i) {
        const float x = -0.36f + 0.24f * static_cast<float>(i);
        b.SetTransform({x, 0, 0}, {0, 0, 90});
        // The ridge is an open band whose edges, at radius 0.45, lie beneath the body's 0.46,
        // which hides the missing ends.
        b.Lathe({{0.45f, -0.04f, true}, {0.5f, -0.02f}, {0.5f, 0.02f}, {0.45f, 0.04f, true}}, 20);
    }
    return b.Build("ObstacleRoller");
}

std::unique_ptr<loom::Mesh> ObstacleMeshes::Spinner() {
    MeshBuilder b(2);
    b.SetSubmesh(0);
    b.Lathe({{0, 0}, {0.45f, 0, true}, {0.4f, 0.15f, true}, {0.25f, 0.25f, true}, {0.22f, 0.95f, true}, {0.3f, 1.0f, true}, {0, 1.05f}}, 16);
    b.SetSubmesh(1);
    b.SetTransform({0, 0.8f, 0});
    b.Box({4, 0.22f, 0.3f}, 0.06f);
    for (float side : {-1.0f, 1.0f}) {
        // Balls centred on the bar's ends round them off and stretch the reach to 2.2 each way.
        b.SetTransform({side * 2.0f, 0.8f, 0});
        b.Sphere(0.2f, 12, 8);
    }
    return b.Build("ObstacleSpinner");
}

std::unique_ptr<loom::Mesh> ObstacleMeshes::Hammer() {
    MeshBuilder b(2);
    b.SetSubmesh(0);
    b.SetTransform({0, -1.4f, 0});
    b.Cylinder(0.07f, 2.8f, 10);
    b.SetTransform({0, 0, 0});
    b.Sphere(0.15f, 10, 6);
    b.SetSubmesh(1);
    // The head has radius 0.35, so its top is at -2.65 and the pole's end at -2.8 is buried in it.
    b.SetTransform({0, -3.0f, 0}, {0, 0, 90});
    b.Lathe({{0, -0.6f}, {0.32f, -0.6f, true}, {0.35f, -0.55f, true}, {0.35f, 0.55f, true}, {0.32f, 0.6f, true}, {0, 0.6f}},
            16);
    return b.Build("ObstacleHammer");
}

std::unique_ptr<loom::Mesh> ObstacleMeshes::Pillar() {
    MeshBuilder b(2);
    b.SetSubmesh(0);
    b.Lathe({{0, 0}, {0.4f, 0, true}, {0.36f, 0.05f, true}, {0.36f, 0.93f, true}, {0, 0.93f}}, 16);
    b.SetSubmesh(1);
    // The cap starts at 0.9, below the column's top at 0.93, so the joint is covered.
    b.Lathe({{0, 0.9f}, {0.42f, 0.9f, true}, {0.44f, 0.95f}, {0.4f, 1.0f, true}, {0, 1.0f}}, 16);
    return b.Build("ObstaclePillar");
}

}  // namespace loomline
