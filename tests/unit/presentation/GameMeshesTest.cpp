// The game's procedural meshes: each is in the mesh library under its name, has the material slots its
// templates count on, and is sound for drawing — every triangle faces the way its normals point (so
// culling keeps the outside and the toon light falls on the right side), normals are unit length.
#include <gtest/gtest.h>

#include "game/presentation/meshes/GameMeshes.h"
#include "platform/render/MeshLibrary.h"

namespace loomline {
namespace {

using loom::Mesh;
using loom::MeshLibrary;
using loom::Vector3;

// Holds the procedural meshes to a table of expected names, slot counts and sizes. Each row
// becomes one parameter for two tests, one on registration, slots and bounds, the other on normals
// and winding. A last test goes the opposite way, from the registered names back to the table, so
// a mesh added to the game without a row here fails.
struct MeshCase {
    const char* name;
    int submeshes;
    Vector3 size;  // of the bounds, within 15 %
};

// Each name is both the library key and the suffix of the generated test's name, so it must be
// unique and made of characters GoogleTest accepts there.
const MeshCase kCases[] = {
    {"CharacterBody", 5, {0.62f, 2.19f, 0.65f}}, {"CharacterBodyFar", 5, {0.62f, 2.19f, 0.65f}},
    {"DressQuad", 1, {1, 1, 0.06f}},
    {"Platform", 2, {1, 1, 1}},                  {"FinishStep", 2, {1, 1, 1.04f}},
    {"Podium", 2, {3.04f, 0.98f, 3.04f}},         {"YarnBall", 1, {1.12f, 1.0f, 1.02f}},
    {"YarnBallShadow", 1, {0.92f, 0.92f, 0.92f}},
    {"Diamond", 1, {0.7f, 0.65f, 0.7f}},         {"ObstacleBlock", 2, {1, 1, 1.03f}},
    {"ObstacleRoller", 2, {1, 1, 1}},        {"ObstacleSpinner", 2, {4.4f, 1.05f, 0.9f}},
    {"ObstacleHammer", 2, {1.2f, 3.5f, 0.7f}},   {"ObstaclePillar", 2, {0.88f, 1, 0.88f}},
    {"DoorFrame", 1, {11.36f, 4.65f, 0.56f}},     {"DoorPanel", 1, {5, 4, 0.08f}},
    {"SignCorrect", 1, {0.95f, 0.85f, 0.2f}},      {"SignWrong", 1, {0.81f, 0.81f, 0.2f}},
    {"Scissors", 2, {0.49f, 0.08f, 0.84f}},        {"Skewer", 2, {0.14f, 1.23f, 0.14f}},
    {"SkewerPack", 2, {1.0f, 1.23f, 0.46f}},     {"ClothPiece", 1, {0.5f, 0.12f, 0.5f}},
    {"ClothStrip", 1, {0.24f, 0.08f, 0.7f}},     {"RopePiece", 1, {0.23f, 0.17f, 0.87f}},     {"SuctionFan", 2, {1.6f, 2.15f, 1.12f}},
};

class GameMesh : public ::testing::TestWithParam<MeshCase> {};

TEST_P(GameMesh, IsRegisteredWithItsSlotsAndSize) {
    const MeshCase& c = GetParam();
    // The assertion below must end the test on a missing mesh, because everything after it
    // dereferences the pointer.
    const Mesh* m = MeshLibrary::Get(c.name);
    ASSERT_NE(m, nullptr) << c.name << " is not in the mesh library";
    EXPECT_EQ(m->name(), c.name);
    EXPECT_EQ(m->subMeshCount(), c.submeshes);
    // A matching slot count alone would let through a slot that has no triangles and draws
    // nothing.
    for (int s = 0; s < m->subMeshCount(); ++s) EXPECT_FALSE(m->GetTriangles(s).empty()) << "slot " << s;
    const Vector3 size = m->bounds().size();
    // The fixed 0.02 keeps thin axes from getting almost no tolerance: for a size of 0.08 the
    // margin is 0.012 + 0.02 = 0.032, so 0.048 to 0.112 passes.
    for (int axis = 0; axis < 3; ++axis)
        EXPECT_NEAR(size[axis], c.size[axis], 0.15f * c.size[axis] + 0.02f) << "axis " << axis;
}

TEST_P(GameMesh, TrianglesFaceTheirNormals) {
    const Mesh* m = MeshLibrary::Get(GetParam().name);
    ASSERT_NE(m, nullptr);
    // Vertex indices are used to look up normals below, so there must be exactly one normal per
    // vertex.
    ASSERT_EQ(m->normals().size(), m->vertices().size());
    for (const Vector3& n : m->normals()) ASSERT_NEAR(n.magnitude(), 1.0f, 1e-3f);
    int against = 0, total = 0;
    for (int s = 0; s < m->subMeshCount(); ++s) {
        const auto& t = m->GetTriangles(s);
        for (std::size_t i = 0; i < t.size(); i += 3, ++total) {
            const auto& v = m->vertices();
            const Vector3 a = v[static_cast<std::size_t>(t[i])], b = v[static_cast<std::size_t>(t[i + 1])],
                          c = v[static_cast<std::size_t>(t[i + 2])];
            const auto& n = m->normals();
            // The sum serves as well as the average, since only the sign of the dot product is
            // used.
            const Vector3 vn = n[static_cast<std::size_t>(t[i])] + n[static_cast<std::size_t>(t[i + 1])] +
                               n[static_cast<std::size_t>(t[i + 2])];
            // Winding a, b, c must give a cross product on the normals' side. Zero counts as a
            // failure too, which also catches triangles without area.
            if (Vector3::Dot(Vector3::Cross(b - a, c - a), vn) <= 0) ++against;
        }
    }
    EXPECT_EQ(against, 0) << "of " << total << " triangles";
}

INSTANTIATE_TEST_SUITE_P(Meshes, GameMesh, ::testing::ValuesIn(kCases),
                         [](const ::testing::TestParamInfo<MeshCase>& p) { return std::string(p.param.name); });

TEST(GameMeshes, EveryRegisteredMeshHasACase) {
    for (const std::string& name : GameMeshes::Names()) {
        bool found = false;
        // Compares a std::string with a C string, so this matches the text and not the pointer.
        for (const MeshCase& c : kCases) found = found || name == c.name;
        EXPECT_TRUE(found) << name;
    }
}

}  // namespace
}  // namespace loomline
