// MeshBuilder: puts the game's low-poly meshes together out of simple solids — boxes with bevelled edges,
// lathed profiles (turned about y), extruded outlines, tubes — each placed by a transform into one of the
// mesh's submeshes (material slots). Flat solids get one normal per face, so the toon light draws them
// in clean bands; lathed ones are smooth around and hard along their profile's corners.
//
// Triangles are turned to face the side their normals point to, so a solid never has to get the
// winding right by hand (see Mesh.h for the convention).
#pragma once

#include <functional>
#include <memory>
#include <string>
#include <vector>

#include "platform/math/Matrix4x4.h"
#include "platform/math/Vector2.h"
#include "platform/math/Vector3.h"
#include "platform/render/Mesh.h"

namespace loomline {

class MeshBuilder {
public:
    // One point of a lathe profile: radius from the y axis, height, and whether the surface breaks
    // (a hard edge) here.
    struct ProfilePoint {
        float radius;
        float y;
        bool hard = false;
    };

    explicit MeshBuilder(int submeshes = 1);

    // Where the next solids go: the submesh and a transform (from the solid's own space).
    void SetSubmesh(int submesh) { submesh_ = submesh; }
    void SetTransform(const loom::Matrix4x4& m) { transform_ = m; }
    void SetTransform(loom::Vector3 position, loom::Vector3 eulerDegrees = {}, loom::Vector3 scale = {1, 1, 1});

    // A box of `size` centred on the origin; a bevel > 0 cuts its edges at 45 degrees by that much. The
    // top face (+y) goes to `topSubmesh` when given, the rest to the current submesh.
    void Box(loom::Vector3 size, float bevel = 0.0f, int topSubmesh = -1);
    // The profile (from the bottom up) turned about the y axis in `segments` steps, from angle `from` to
    // `to` (degrees). Faceted: every face flat, as a cut gem.
    void Lathe(const std::vector<ProfilePoint>& profile, int segments, float from = 0.0f, float to = 360.0f,
               bool faceted = false);
    // A closed outline in the x–y plane (counter-clockwise seen from −z), extruded from z −depth/2 to
    // +depth/2, with flat caps. Convex or star-shaped about its first point's centroid.
    void Extrude(const std::vector<loom::Vector2>& outline, float depth);
    // A tube of `radius` along the polyline, `sides` around, with flat caps.
    void Tube(const std::vector<loom::Vector3>& path, float radius, int sides);
    // A single quad a b c d (in order around it), seen from both sides when twoSided.
    void Quad(loom::Vector3 a, loom::Vector3 b, loom::Vector3 c, loom::Vector3 d, bool twoSided = false);
    // An icosphere-like ball: a lathed sphere of radius r.
    void Sphere(float radius, int segments = 16, int rings = 10);
    void Cylinder(float radius, float height, int segments = 16);

    // Skinning: the bone weights of the vertices added from now on, computed from each vertex's place in
    // the mesh (after the transform). Without a call, the mesh has no weights.
    using Skin = std::function<loom::BoneWeight(loom::Vector3 position)>;
    void SetSkin(Skin skin) { skin_ = std::move(skin); }
    // One bone moves the next vertices alone.
    void SetBone(int bone);
    static loom::BoneWeight Rigid(int bone);

    std::unique_ptr<loom::Mesh> Build(const std::string& name);

    int vertexCount() const { return static_cast<int>(positions_.size()); }

private:
    int Add(loom::Vector3 p, loom::Vector3 n, loom::Vector2 uv);
    void Triangle(int a, int b, int c);
    void FlatQuad(loom::Vector3 a, loom::Vector3 b, loom::Vector3 c, loom::Vector3 d, loom::Vector3 facing);
    void FlatTriangle(loom::Vector3 a, loom::Vector3 b, loom::Vector3 c, loom::Vector3 facing);

    std::vector<loom::Vector3> positions_, normals_;
    std::vector<loom::Vector2> uvs_;
    std::vector<loom::BoneWeight> weights_;
    Skin skin_;
    std::vector<std::vector<int>> triangles_;
    int submesh_ = 0;
    loom::Matrix4x4 transform_;
};

}  // namespace loomline
