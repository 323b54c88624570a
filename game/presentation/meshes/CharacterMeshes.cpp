// CharacterMeshes: the skinned figure out of lathed solids, weighted to its joints with soft blends at
// the waist, elbows and knees so that bends stay round.
#include "game/presentation/meshes/CharacterMeshes.h"

#include <cmath>
#include <string>

#include "game/presentation/meshes/MeshBuilder.h"
#include "platform/render/MeshLibrary.h"
#include "platform/math/Mathf.h"
#include "platform/math/Quaternion.h"

namespace loomline {

using loom::Matrix4x4;
using loom::Quaternion;
using loom::Vector3;
using Profile = std::vector<MeshBuilder::ProfilePoint>;

namespace {

constexpr float kHipHeight = 1.0f;
constexpr float kShoulderHeight = 1.56f;
constexpr float kShoulderSpacing = 0.25f;
constexpr float kLegSpacing = 0.13f;
constexpr float kNeckTop = 1.68f;
constexpr float kMouthHeight = 0.097f;  // the middle of the smile's arc, above the neck top
constexpr float kMouthDepth = 0.222f;

Matrix4x4 Place(Vector3 p, Vector3 euler = {}, Vector3 scale = {1, 1, 1}) {
    return Matrix4x4::TRS(p, Quaternion::Euler(euler), scale);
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

// Weights that hand a limb over from `upper` to `lower` across a band of ±half around height y0:
// above it `upper` alone, below it `lower` alone.
MeshBuilder::Skin Bend(int upper, int lower, float y0, float half) {
    return [=](Vector3 p) {
        const float t = std::clamp((y0 + half - p.y) / (2 * half), 0.0f, 1.0f);
        const float w = t * t * (3 - 2 * t);
        loom::BoneWeight bw;
        bw.boneIndex[0] = upper;
        bw.weight[0] = 1 - w;
        bw.boneIndex[1] = lower;
        bw.weight[1] = w;
        return bw;
    };
}

}  // namespace

const std::array<CharacterMeshes::Joint, CharacterMeshes::kBoneCount>& CharacterMeshes::Skeleton() {
    static const std::array<Joint, kBoneCount> joints = {{
        {"Hips", -1, {0, kHipHeight, 0}},
        {"Spine", Hips, {0, 1.12f, 0}},
        {"Neck", Spine, {0, 1.6f, 0}},
        {"Head", Neck, {0, kNeckTop, 0}},
        {"UpperArmL", Spine, {-kShoulderSpacing, kShoulderHeight, 0}},
        {"LowerArmL", UpperArmL, {-kShoulderSpacing, 1.27f, 0}},
        {"UpperArmR", Spine, {kShoulderSpacing, kShoulderHeight, 0}},
        {"LowerArmR", UpperArmR, {kShoulderSpacing, 1.27f, 0}},
        {"UpperLegL", Hips, {-kLegSpacing, kHipHeight, 0}},
        {"LowerLegL", UpperLegL, {-kLegSpacing, 0.55f, 0}},
        {"UpperLegR", Hips, {kLegSpacing, kHipHeight, 0}},
        {"LowerLegR", UpperLegR, {kLegSpacing, 0.55f, 0}},
        {"Mouth", Head, {0, kNeckTop + kMouthHeight, kMouthDepth}},
    }};
    return joints;
}

std::string CharacterMeshes::PathOf(int bone) {
    const auto& s = Skeleton();
    std::string path = s[static_cast<std::size_t>(bone)].name;
    for (int p = s[static_cast<std::size_t>(bone)].parent; p >= 0; p = s[static_cast<std::size_t>(p)].parent)
        path = std::string(s[static_cast<std::size_t>(p)].name) + "/" + path;
    return path;
}

void CharacterMeshes::AddTorso(MeshBuilder& b, const Detail& d) {
    // Hips to shoulders: a narrow waist, a little chest, the shoulders rounded off; the waist bends.
    b.SetSubmesh(kLeotard);
    b.SetSkin(Bend(Spine, Hips, 1.1f, 0.07f));
    b.SetTransform(Place({0, kHipHeight, 0}, {}, {1, 1, 0.72f}));
    b.Lathe({{0, -0.08f}, {0.15f, -0.07f}, {0.185f, 0.04f}, {0.15f, 0.26f}, {0.19f, 0.44f}, {0.2f, 0.52f},
             {0.13f, 0.6f}, {0.06f, 0.63f}, {0, 0.64f}},
            d.torso);
    b.SetSubmesh(kSkin);
    b.SetBone(Neck);
    b.SetTransform(Place({0, 1.66f, 0}));
    b.Cylinder(0.06f, 0.1f, d.limb);
}

// A limb turned about its upper joint and hanging down from it, bending softly at its lower joint.
void CharacterMeshes::AddLimb(MeshBuilder& b, int upper, int lower, float bendHalf, const Profile& profile,
                              const Detail& d) {
    const auto& joints = Skeleton();
    b.SetSubmesh(kSkin);
    b.SetSkin(Bend(upper, lower, joints[static_cast<std::size_t>(lower)].position.y, bendHalf));
    b.SetTransform(Place(joints[static_cast<std::size_t>(upper)].position));
    b.Lathe(profile, d.limb);
    b.SetBone(lower);  // the foot or the hand, after it
}

void CharacterMeshes::AddLeg(MeshBuilder& b, float side, const Detail& d) {
    const bool left = side < 0;
    AddLimb(b, left ? UpperLegL : UpperLegR, left ? LowerLegL : LowerLegR, 0.07f,
            {{0, -0.9f}, {0.045f, -0.89f}, {0.05f, -0.6f}, {0.065f, -0.45f}, {0.085f, -0.15f}, {0.08f, 0.02f},
             {0, 0.06f}},
            d);
    b.SetSubmesh(kShoes);
    b.SetTransform(Place({side * kLegSpacing, 0.06f, 0.05f}));
    b.Box({0.12f, 0.09f, 0.24f}, d.fine ? 0.03f : 0.0f);
}

void CharacterMeshes::AddArm(MeshBuilder& b, float side, const Detail& d) {
    const bool left = side < 0;
    AddLimb(b, left ? UpperArmL : UpperArmR, left ? LowerArmL : LowerArmR, 0.06f,
            {{0, -0.58f}, {0.035f, -0.57f}, {0.04f, -0.3f}, {0.055f, -0.12f}, {0.06f, 0.0f}, {0, 0.05f}}, d);
    b.SetTransform(Place({side * kShoulderSpacing, kShoulderHeight - 0.63f, 0}, {}, {0.8f, 1.0f, 0.6f}));
    b.Sphere(0.065f, d.small, d.small / 2 + 1);
}

// A round head with big eyes (a light dot in each, so they read as eyes from afar), brows, a nose and
// a smile; from afar the eyes alone.
void CharacterMeshes::AddHead(MeshBuilder& b, const Detail& d) {
    const Vector3 at{0, kNeckTop, 0};
    b.SetBone(Head);
    b.SetSubmesh(kSkin);
    b.SetTransform(Place(at + Vector3{0, 0.22f, 0}, {}, {0.95f, 1.0f, 0.97f}));
    b.Sphere(0.24f, d.head, d.head * 2 / 3);
    b.SetSubmesh(kFace);
    for (float side : {-1.0f, 1.0f}) {
        b.SetTransform(Place(at + Vector3{side * 0.085f, 0.235f, 0.21f}, {}, {1.0f, 1.35f, 0.5f}));
        b.Sphere(0.04f, d.small, d.small / 2 + 1);
    }
    if (!d.fine) return;
    b.SetSubmesh(kSkin);
    b.SetTransform(Place(at + Vector3{0, 0.16f, 0.235f}));
    b.Sphere(0.022f, 8, 4);
    b.SetSubmesh(kFace);
    for (float side : {-1.0f, 1.0f}) {
        b.SetTransform(Place(at + Vector3{side * 0.09f, 0.33f, 0.205f}, {-20, 0, side * -12.0f}));
        b.Box({0.08f, 0.014f, 0.02f});
    }
    b.SetSubmesh(kSkin);  // the light dots
    for (float side : {-1.0f, 1.0f}) {
        b.SetTransform(Place(at + Vector3{side * 0.075f, 0.255f, 0.232f}, {}, {1, 1, 0.5f}));
        b.Sphere(0.011f, 6, 4);
    }
    b.SetSubmesh(kFace);
    b.SetBone(Mouth);
    b.SetTransform(Place(at));
    b.Tube({{-0.05f, 0.105f, 0.218f}, {-0.02f, 0.088f, 0.226f}, {0.02f, 0.088f, 0.226f}, {0.05f, 0.105f, 0.218f}},
           0.01f, 6);
}

// A cap over the top and the back of the head (the face stays clear), a fringe, a bun and a ponytail.
void CharacterMeshes::AddHair(MeshBuilder& b, const Detail& d) {
    const Vector3 at{0, kNeckTop, 0};
    b.SetBone(Head);
    b.SetSubmesh(kHair);
    b.SetTransform(Place(at + Vector3{0, 0.23f, -0.01f}, {}, {0.97f, 1.0f, 1.0f}));
    const int rings = d.fine ? 8 : 4, backRings = d.fine ? 6 : 3;
    b.Lathe(Cap(0.262f, 22.0f, rings), d.head);
    Profile back;  // down to the nape: the half of the ring facing −z
    for (int i = 0; i <= backRings; ++i) {
        const float lat = (-55.0f + 77.0f * static_cast<float>(i) / static_cast<float>(backRings)) * loom::Mathf::Deg2Rad;
        back.push_back({0.262f * std::cos(lat), 0.262f * std::sin(lat)});
    }
    b.Lathe(back, d.head * 2 / 3, 190.0f, 350.0f);
    b.SetTransform(Place(at + Vector3{0, 0.36f, 0.13f}, {-38, 0, 0}, {1.0f, 0.45f, 0.55f}));
    b.Sphere(0.2f, d.hair, d.hair / 2);
    b.SetTransform(Place(at + Vector3{0, 0.42f, -0.2f}));
    b.Sphere(0.11f, d.hair, d.hair * 2 / 3);
    b.SetTransform(Place(at));
    b.Tube({{0, 0.4f, -0.27f}, {0, 0.3f, -0.33f}, {0, 0.14f, -0.34f}, {0, 0.0f, -0.3f}}, 0.055f, d.hair * 2 / 3);
}

std::unique_ptr<loom::Mesh> CharacterMeshes::Build(const std::string& name, const Detail& d) {
    MeshBuilder b(kSlotCount);
    AddTorso(b, d);
    for (float side : {-1.0f, 1.0f}) {
        AddLeg(b, side, d);
        AddArm(b, side, d);
    }
    AddHead(b, d);
    AddHair(b, d);
    auto mesh = b.Build(name);
    std::vector<Matrix4x4> bind;
    for (const Joint& j : Skeleton()) bind.push_back(Matrix4x4::Translate(-j.position));
    mesh->setBindposes(std::move(bind));
    return mesh;
}

std::unique_ptr<loom::Mesh> CharacterMeshes::Body() {
    auto mesh = Build("CharacterBody", {true, 14, 10, 18, 12, 10});
    mesh->setFarStandIn(loom::MeshLibrary::Get("CharacterBodyFar"), kFarDistance);
    return mesh;
}

// The spectators seen from along the track: half the triangles, the same outline and colours.
std::unique_ptr<loom::Mesh> CharacterMeshes::BodyFar() { return Build("CharacterBodyFar", {false, 8, 6, 10, 8, 6}); }

std::unique_ptr<loom::Mesh> CharacterMeshes::DressQuad() {
    constexpr int kCells = 6;
    std::vector<Vector3> v;
    std::vector<loom::Vector2> uv;
    for (int y = 0; y <= kCells; ++y)
        for (int x = 0; x <= kCells; ++x) {
            const float u = static_cast<float>(x) / kCells, t = static_cast<float>(y) / kCells;
            const float wave = 0.03f * std::sin(u * 2 * loom::Mathf::PI * 1.5f) * (1.0f - t);
            v.push_back({u - 0.5f, t - 0.5f, wave});
            uv.push_back({u, t});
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

}  // namespace loomline
