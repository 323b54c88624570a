// The basic shapes of the mesh library, centred on the origin, in world units:
//   Cube      1 × 1 × 1, 24 vertices (hard edges), uv 0..1 on every face
//   Sphere    radius 0.5, 24 segments around × 16 rings
//   Cylinder  radius 0.5, height 2 (y -1..1), smooth side, flat caps
//   Capsule   radius 0.5, height 2 (y -1..1): hemispheres at y ±0.5 joined by a cylinder
//   Plane     10 × 10 in x–z facing +y, 10 × 10 cells
//   Quad      1 × 1 in x–y facing −z (towards a camera that looks along +z)
//   Cone      base radius 0.5 at y −0.5, apex at y +0.5, flat base
//   Torus     ring radius 0.5 around y, tube radius 0.2
// Every triangle is wound clockwise seen from outside (see Mesh.h); normals point outwards.
#pragma once

#include <memory>

#include "platform/render/Mesh.h"

namespace loom {

class MeshPrimitives {
public:
    static std::unique_ptr<Mesh> Cube();
    static std::unique_ptr<Mesh> Sphere();
    static std::unique_ptr<Mesh> Cylinder();
    static std::unique_ptr<Mesh> Capsule();
    static std::unique_ptr<Mesh> Plane();
    static std::unique_ptr<Mesh> Quad();
    static std::unique_ptr<Mesh> Cone();
    static std::unique_ptr<Mesh> Torus();
};

}  // namespace loom
