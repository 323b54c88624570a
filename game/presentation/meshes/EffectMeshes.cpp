// EffectMeshes: scissors, needles, scraps and the suction funnel.
#include "game/presentation/meshes/EffectMeshes.h"

#include <cmath>

#include "game/presentation/meshes/MeshBuilder.h"
#include "platform/math/Mathf.h"
#include "platform/math/Quaternion.h"

namespace loomline {

using loom::Mathf;
using loom::Matrix4x4;
using loom::Quaternion;
using loom::Vector2;
using loom::Vector3;

namespace {

// One needle from `at`: shaft up y to 1.1, a point at the bottom, a knob at the top.
void AddNeedle(MeshBuilder& b, const Matrix4x4& at, int needle, int knob) {
    b.SetSubmesh(needle);
    b.SetTransform(at);
    b.Lathe({{0, 0}, {0.03f, 0.1f}, {0.03f, 1.1f, true}, {0, 1.1f}}, 8);
    b.SetSubmesh(knob);
    // The offset is applied inside `at`, so the knob stays on the shaft when the needle is tilted.
    // It spans 1.09 to 1.23 and so overlaps the shaft's top at 1.1, leaving no gap.
    b.SetTransform(at * Matrix4x4::Translate({0, 1.16f, 0}));
    b.Sphere(0.07f, 10, 6);
}

}  // namespace

std::unique_ptr<loom::Mesh> EffectMeshes::Scissors() {
    MeshBuilder b(2);
    for (float side : {-1.0f, 1.0f}) {
        // Each half turns about the pivot at the origin: its blade ahead (+z), its ring behind.
        const Matrix4x4 half = Matrix4x4::Rotate(Quaternion::Euler(0, side * 16.0f, 0));
        b.SetSubmesh(0);
        // The quarter turn about x lays the outline's y along +z. The halves sit at y ±0.013,
        // 0.026 apart, just over the 0.025 extrusion, so the crossing blades do not share a plane.
        b.SetTransform(half * Matrix4x4::TRS({0, side * 0.013f, 0.02f}, Quaternion::Euler(90, 0, 0), {1, 1, 1}));
        b.Extrude({{-side * 0.02f, 0.0f}, {side * 0.09f, 0.02f}, {side * 0.06f, 0.35f}, {-side * 0.01f, 0.52f},
                   {-side * 0.03f, 0.3f}},
                  0.025f);
        b.SetSubmesh(1);
        b.SetTransform(half);
        std::vector<Vector3> ring;
        // Point 18 repeats point 0, which closes the loop.
        for (int i = 0; i <= 18; ++i) {
            const float a = 2 * Mathf::PI * static_cast<float>(i) / 18.0f;
            ring.push_back({-side * 0.07f + 0.09f * std::cos(a), side * 0.013f, -0.2f + 0.12f * std::sin(a)});
        }
        b.Tube(ring, 0.03f, 6);
        // The shank runs from the pivot into the front of the ring; without it the handle would
        // float free of the blade.
        b.Tube({{0, side * 0.013f, 0.0f}, {-side * 0.05f, side * 0.013f, -0.09f}}, 0.03f, 6);
    }
    // The pivot pin belongs to both halves, so it is added once, after the loop, which leaves
    // submesh 1 selected.
    b.SetSubmesh(0);
    b.SetTransform({0, 0, 0.02f});
    b.Cylinder(0.035f, 0.07f, 8);
    return b.Build("Scissors");
}

std::unique_ptr<loom::Mesh> EffectMeshes::Skewer() {
    MeshBuilder b(2);
    AddNeedle(b, Matrix4x4::identity(), 0, 1);
    return b.Build("Skewer");
}

std::unique_ptr<loom::Mesh> EffectMeshes::SkewerPack() {
    MeshBuilder b(2);
    // The needles share their points at the origin and fan out upwards, the outer knobs about 0.43
    // to either side. The smaller tilt about x sends one outer needle forward and the other back,
    // so the fan is not flat.
    for (float angle : {-22.0f, 0.0f, 22.0f})
        AddNeedle(b, Matrix4x4::Rotate(Quaternion::Euler(angle * 0.4f, 0, angle)), 0, 1);
    return b.Build("SkewerPack");
}

std::unique_ptr<loom::Mesh> EffectMeshes::ClothPiece() {
    constexpr int kCells = 4;
    std::vector<Vector3> v;
    std::vector<loom::Vector2> uv;
    for (int y = 0; y <= kCells; ++y)
        for (int x = 0; x <= kCells; ++x) {
            const float u = static_cast<float>(x) / kCells, t = static_cast<float>(y) / kCells;
            // A fixed rumple, so every scrap looks cut from the same crumpled cloth.
            const float h = 0.06f * std::sin(u * 7.0f + 1.3f) * std::cos(t * 5.0f + 0.4f);
            v.push_back({(u - 0.5f) * 0.5f, h, (t - 0.5f) * 0.5f});
            uv.push_back({u, t});
        }
    std::vector<int> tris;
    for (int y = 0; y < kCells; ++y)
        for (int x = 0; x < kCells; ++x) {
            // A row holds kCells + 1 = 5 vertices, so i + 5 is the neighbour one row on. The last
            // cell has i = 18 and reaches vertex 24, the last of the 25.
            const int i = y * (kCells + 1) + x;
            // Clockwise seen from above (+y).
            tris.insert(tris.end(), {i, i + kCells + 1, i + 1, i + 1, i + kCells + 1, i + kCells + 2});
        }
    auto mesh = std::make_unique<loom::Mesh>("ClothPiece");
    mesh->setVertices(std::move(v));
    mesh->setUV(std::move(uv));
    mesh->setTriangles(std::move(tris));
    // Normals are derived from the positions and triangles, so both must be set first.
    mesh->RecalculateNormals();
    return mesh;
}

// A ribbon torn off the dress: long and narrow, rippling along its length, its two ends cut ragged.
// Faces on both sides, so it reads the same however it tumbles.
std::unique_ptr<loom::Mesh> EffectMeshes::ClothStrip() {
    constexpr float kHalfWidth = 0.1f, kHalfLength = 0.3f;
    constexpr int kSegments = 8;
    auto at = [](float x, float t) {  // t from 0 (back end) to 1 (front end)
        const float ripple = 0.035f * std::sin(t * 11.0f) + 0.012f * x / kHalfWidth * std::sin(t * 5.0f + 0.8f);
        return Vector3(x + 0.02f * std::sin(t * 4.0f), ripple, (t - 0.5f) * 2 * kHalfLength);
    };
    MeshBuilder b(1);
    for (int i = 0; i < kSegments; ++i) {
        const float t0 = static_cast<float>(i) / kSegments, t1 = static_cast<float>(i + 1) / kSegments;
        b.Quad(at(-kHalfWidth, t0), at(kHalfWidth, t0), at(kHalfWidth, t1), at(-kHalfWidth, t1), true);
    }
    // The torn ends: a row of uneven teeth along each.
    const float teeth[] = {0.05f, 0.03f, 0.07f, 0.04f};
    for (float end : {0.0f, 1.0f}) {
        const float out = end > 0.5f ? 1.0f : -1.0f;
        for (int k = 0; k < 4; ++k) {
            const float x0 = -kHalfWidth + 0.05f * static_cast<float>(k), x1 = x0 + 0.05f;
            const Vector3 a = at(x0, end), c = at(x1, end);
            const Vector3 tip = at((x0 + x1) / 2, end) + Vector3(0, 0, out * teeth[k]);
            const Vector3 tipL = tip - Vector3(0.006f, 0, 0), tipR = tip + Vector3(0.006f, 0, 0);
            b.Quad(a, c, tipR, tipL, true);
        }
    }
    return b.Build("ClothStrip");
}

std::unique_ptr<loom::Mesh> EffectMeshes::RopePiece() {
    MeshBuilder b(1);
    std::vector<Vector3> path;
    for (int i = 0; i <= 12; ++i) {
        const float t = static_cast<float>(i) / 12.0f;
        // The piece runs from z −0.4 to 0.4. The different rates in x and y keep its bends out of
        // a single plane.
        path.push_back({0.08f * std::sin(t * 9.0f), 0.05f * std::cos(t * 7.0f), (t - 0.5f) * 0.8f});
    }
    b.Tube(path, 0.035f, 6);
    return b.Build("RopePiece");
}

std::unique_ptr<loom::Mesh> EffectMeshes::SuctionFan() {
    MeshBuilder b(2);
    b.SetSubmesh(0);
    b.Lathe({{0, 0}, {0.5f, 0, true}, {0.45f, 0.1f, true}, {0.12f, 0.2f, true}, {0.12f, 1.1f, true}, {0, 1.1f}}, 14);
    // The funnel lies on its side at the top of the stand, its wide mouth towards −z.
    const Matrix4x4 funnel = Matrix4x4::TRS({0, 1.35f, 0}, Quaternion::Euler(-90, 0, 0), {1, 1, 1});
    b.SetTransform(funnel);
    // The turn maps the profile's height to −z, so the rim at 0.62 ends up at z = −0.62. The
    // throat's radius of 0.25 below the axis at 1.35 reaches down to 1.1, the top of the stand;
    // change these together.
    b.Lathe({{0.2f, -0.5f, true}, {0.25f, -0.1f}, {0.45f, 0.3f}, {0.75f, 0.6f, true}, {0.8f, 0.62f, true}}, 20);
    b.SetSubmesh(1);
    // The lining reuses the funnel's transform but runs from the mouth inwards, the reverse of the
    // outer profile, so its faces look into the funnel. Ending at radius 0 closes the throat.
    b.Lathe({{0.75f, 0.6f, true}, {0.45f, 0.29f}, {0.25f, -0.11f}, {0, -0.2f}}, 20);
    return b.Build("SuctionFan");
}

}  // namespace loomline
