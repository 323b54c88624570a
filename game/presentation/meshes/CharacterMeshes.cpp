// CharacterMeshes: the figure's parts out of lathed solids.
#include "game/presentation/meshes/CharacterMeshes.h"

#include <cmath>

#include "game/presentation/meshes/MeshBuilder.h"
#include "platform/math/Mathf.h"
#include "platform/math/Quaternion.h"

namespace loomline {

using loom::Matrix4x4;
using loom::Quaternion;
using loom::Vector3;
using Profile = std::vector<MeshBuilder::ProfilePoint>;

namespace {

Matrix4x4 Place(const Matrix4x4& at, Vector3 p, Vector3 euler = {}, Vector3 scale = {1, 1, 1}) {
    return at * Matrix4x4::TRS(p, Quaternion::Euler(euler), scale);
}

// A ball of radius r from latitude `fromDeg` up to the north pole (0 .. 90 covers the upper half).
Profile Cap(float r, float fromDeg, int rings) {
    Profile p;
    for (int i = 0; i <= rings; ++i) {
        const float lat = (fromDeg + (90.0f - fromDeg) * static_cast<float>(i) / static_cast<float>(rings)) *
                          loom::Mathf::Deg2Rad;
        p.push_back({r * std::cos(lat), r * std::sin(lat)});
    }
    p.back().radius = 0;
    return p;
}

}  // namespace

void CharacterMeshes::AddTorso(MeshBuilder& b, const Matrix4x4& at, int skin, int leotard) {
    b.SetSubmesh(leotard);
    // Hips to shoulders: a narrow waist, a little chest, the shoulders rounded off.
    b.SetTransform(Place(at, {0, 0, 0}, {}, {1, 1, 0.72f}));
    b.Lathe({{0, -0.08f}, {0.15f, -0.07f}, {0.185f, 0.04f}, {0.15f, 0.26f}, {0.19f, 0.44f}, {0.2f, 0.52f},
             {0.13f, 0.6f}, {0.06f, 0.63f}, {0, 0.64f}},
            14);
    b.SetSubmesh(skin);
    b.SetTransform(Place(at, {0, 0.66f, 0}));
    b.Cylinder(0.06f, 0.1f, 10);
}

void CharacterMeshes::AddLeg(MeshBuilder& b, const Matrix4x4& at, int skin, int shoe) {
    b.SetSubmesh(skin);
    b.SetTransform(at);
    b.Lathe({{0, -0.9f}, {0.045f, -0.89f}, {0.05f, -0.6f}, {0.065f, -0.45f}, {0.085f, -0.15f}, {0.08f, 0.02f},
             {0, 0.06f}},
            10);
    b.SetSubmesh(shoe);
    b.SetTransform(Place(at, {0, -0.94f, 0.05f}));
    b.Box({0.12f, 0.09f, 0.24f}, 0.03f);
}

void CharacterMeshes::AddArm(MeshBuilder& b, const Matrix4x4& at, int skin) {
    b.SetSubmesh(skin);
    b.SetTransform(at);
    b.Lathe({{0, -0.58f}, {0.035f, -0.57f}, {0.04f, -0.3f}, {0.055f, -0.12f}, {0.06f, 0.0f}, {0, 0.05f}}, 10);
    b.SetTransform(Place(at, {0, -0.63f, 0}, {}, {0.8f, 1.0f, 0.6f}));
    b.Sphere(0.065f, 10, 6);
}

void CharacterMeshes::AddHead(MeshBuilder& b, const Matrix4x4& at, int skin, int eyes) {
    b.SetSubmesh(skin);
    b.SetTransform(Place(at, {0, 0.22f, 0}, {}, {0.95f, 1.0f, 0.97f}));
    b.Sphere(0.24f, 18, 12);
    b.SetTransform(Place(at, {0, 0.16f, 0.235f}));
    b.Sphere(0.022f, 8, 4);
    b.SetSubmesh(eyes);
    for (float side : {-1.0f, 1.0f}) {
        b.SetTransform(Place(at, {side * 0.085f, 0.24f, 0.212f}, {}, {1.0f, 1.3f, 0.5f}));
        b.Sphere(0.032f, 8, 5);
    }
    b.SetTransform(Place(at, {0, 0.1f, 0.226f}, {-12, 0, 0}));
    b.Box({0.07f, 0.012f, 0.02f});
}

// A cap over the top and the back of the head (the face stays clear), with a bun and a tail.
void CharacterMeshes::AddHair(MeshBuilder& b, const Matrix4x4& at, int hair) {
    b.SetSubmesh(hair);
    b.SetTransform(Place(at, {0, 0.23f, -0.01f}, {}, {0.97f, 1.0f, 1.0f}));
    b.Lathe(Cap(0.262f, 22.0f, 8), 18);
    // The back, down to the nape: the half of the ring facing −z.
    Profile back;
    for (int i = 0; i <= 6; ++i) {
        const float lat = (-55.0f + 77.0f * static_cast<float>(i) / 6.0f) * loom::Mathf::Deg2Rad;
        back.push_back({0.262f * std::cos(lat), 0.262f * std::sin(lat)});
    }
    b.Lathe(back, 12, 190.0f, 350.0f);
    // A fringe across the forehead.
    b.SetTransform(Place(at, {0, 0.36f, 0.13f}, {-38, 0, 0}, {1.0f, 0.45f, 0.55f}));
    b.Sphere(0.2f, 12, 6);
    // Bun and ponytail.
    b.SetTransform(Place(at, {0, 0.42f, -0.2f}));
    b.Sphere(0.11f, 12, 8);
    b.SetTransform(at);
    b.Tube({{0, 0.4f, -0.27f}, {0, 0.3f, -0.33f}, {0, 0.14f, -0.34f}, {0, 0.0f, -0.3f}}, 0.055f, 8);
}

std::unique_ptr<loom::Mesh> CharacterMeshes::Torso() {
    MeshBuilder b(2);
    AddTorso(b, Matrix4x4::identity(), 0, 1);
    return b.Build("CharacterTorso");
}

std::unique_ptr<loom::Mesh> CharacterMeshes::Leg() {
    MeshBuilder b(2);
    AddLeg(b, Matrix4x4::identity(), 0, 1);
    return b.Build("CharacterLeg");
}

std::unique_ptr<loom::Mesh> CharacterMeshes::Arm() {
    MeshBuilder b(1);
    AddArm(b, Matrix4x4::identity(), 0);
    return b.Build("CharacterArm");
}

std::unique_ptr<loom::Mesh> CharacterMeshes::Head() {
    MeshBuilder b(2);
    AddHead(b, Matrix4x4::identity(), 0, 1);
    return b.Build("CharacterHead");
}

std::unique_ptr<loom::Mesh> CharacterMeshes::Hair() {
    MeshBuilder b(1);
    AddHair(b, Matrix4x4::identity(), 0);
    return b.Build("CharacterHair");
}

// The dress, around the hips: a bodice just outside the torso, a band at the waist, a bell skirt with a
// hem.
std::unique_ptr<loom::Mesh> CharacterMeshes::Dress() {
    MeshBuilder b(3);
    b.SetSubmesh(0);
    b.SetTransform({0, 0, 0}, {}, {1, 1, 0.74f});
    b.Lathe({{0.17f, 0.04f, true}, {0.165f, 0.26f}, {0.205f, 0.44f}, {0.2f, 0.5f}, {0.16f, 0.54f, true}}, 16);
    b.SetSubmesh(1);
    b.Lathe({{0.2f, -0.02f}, {0.215f, 0.02f}, {0.2f, 0.08f}}, 16);
    b.SetSubmesh(2);
    b.Lathe({{0.19f, 0.0f, true}, {0.24f, -0.12f}, {0.34f, -0.3f}, {0.46f, -0.48f}, {0.5f, -0.55f, true}}, 20);
    b.SetSubmesh(1);
    b.Lathe({{0.5f, -0.57f}, {0.52f, -0.545f}, {0.5f, -0.52f}}, 20);
    return b.Build("CharacterDress");
}

std::unique_ptr<loom::Mesh> CharacterMeshes::DressQuad() {
    constexpr int kCells = 6;
    std::vector<Vector3> v;
    std::vector<loom::Vector2> uv;
    std::vector<Vector3> n;
    for (int y = 0; y <= kCells; ++y)
        for (int x = 0; x <= kCells; ++x) {
            const float u = static_cast<float>(x) / kCells, t = static_cast<float>(y) / kCells;
            const float wave = 0.03f * std::sin(u * 2 * loom::Mathf::PI * 1.5f) * (1.0f - t);
            v.push_back({u - 0.5f, t - 0.5f, wave});
            uv.push_back({u, t});
            n.push_back({0, 0, -1});
        }
    std::vector<int> tris;
    for (int y = 0; y < kCells; ++y)
        for (int x = 0; x < kCells; ++x) {
            const int i = y * (kCells + 1) + x;
            // Clockwise seen from −z (the front, facing a camera that looks along +z).
            tris.insert(tris.end(), {i, i + kCells + 1, i + kCells + 2, i, i + kCells + 2, i + 1});
        }
    auto mesh = std::make_unique<loom::Mesh>("DressQuad");
    mesh->setVertices(std::move(v));
    mesh->setUV(std::move(uv));
    mesh->setTriangles(std::move(tris));
    mesh->RecalculateNormals();
    return mesh;
}

std::unique_ptr<loom::Mesh> CharacterMeshes::Figure() {
    MeshBuilder b(4);
    const Matrix4x4 root = Matrix4x4::identity();
    AddTorso(b, Place(root, {0, kHipHeight, 0}), 0, 1);
    for (float side : {-1.0f, 1.0f}) {
        AddLeg(b, Place(root, {side * kLegSpacing, kHipHeight, 0}), 0, 1);
        AddArm(b, Place(root, {side * kShoulderSpacing, kShoulderHeight, 0}, {0, 0, side * 8.0f}), 0);
    }
    AddHead(b, Place(root, {0, kNeckTop, 0}), 0, 3);
    AddHair(b, Place(root, {0, kNeckTop, 0}), 2);
    return b.Build("Character");
}

}  // namespace loomline
