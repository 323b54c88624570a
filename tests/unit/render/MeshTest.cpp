// Meshes: the library's shapes face outwards with unit normals and the documented sizes, generators
// registered by name are built once, and a skinned mesh's own vertices stay readable while its bones move.
#include <gtest/gtest.h>

#include <cmath>

#include "RenderFixture.h"
#include "platform/core/GameObject.h"
#include "platform/core/Scene.h"
#include "platform/render/Mesh.h"
#include "platform/render/MeshLibrary.h"
#include "platform/render/SkinnedMeshRenderer.h"

namespace loom::test {
namespace {

struct Shape {
    const char* name;
    Vector3 size;    // of the bounds
    bool convex;     // every normal points away from the centre
};

class LibraryShape : public ::testing::TestWithParam<Shape> {};

TEST_P(LibraryShape, FacesOutwardsWithUnitNormalsAndTheDocumentedSize) {
    const Shape& s = GetParam();
    const Mesh* mesh = MeshLibrary::Get(s.name);
    ASSERT_NE(mesh, nullptr);
    EXPECT_EQ(mesh->name(), s.name);
    EXPECT_TRUE(Near(mesh->bounds().center, Vector3::zero()));
    EXPECT_TRUE(Near(mesh->bounds().size(), s.size)) << s.name;
    const auto& v = mesh->vertices();
    const auto& n = mesh->normals();
    ASSERT_EQ(n.size(), v.size());
    ASSERT_EQ(mesh->uv().size(), v.size());
    for (std::size_t i = 0; i < v.size(); ++i) {
        ASSERT_NEAR(n[i].magnitude(), 1.0f, 1e-4f) << s.name << " vertex " << i;
        if (s.convex) {
            ASSERT_GE(Vector3::Dot(n[i], v[i]), -1e-5f) << s.name << " vertex " << i;
        }
    }
    const auto& tris = mesh->GetTriangles(0);
    ASSERT_FALSE(tris.empty());
    for (std::size_t t = 0; t < tris.size(); t += 3) {
        const Vector3 a = v[tris[t]], b = v[tris[t + 1]], c = v[tris[t + 2]];
        const Vector3 face = Vector3::Cross(b - a, c - a);
        ASSERT_GT(face.magnitude(), 1e-7f) << s.name << " triangle " << t / 3 << " is degenerate";
        // Clockwise seen from the side the normals point to: the face normal agrees with each vertex's.
        for (int k = 0; k < 3; ++k)
            ASSERT_GT(Vector3::Dot(face, n[tris[t + k]]), 0) << s.name << " triangle " << t / 3;
    }
}

INSTANTIATE_TEST_SUITE_P(MeshLibrary, LibraryShape,
                         ::testing::Values(Shape{"Cube", {1, 1, 1}, true}, Shape{"Sphere", {1, 1, 1}, true},
                                           Shape{"Cylinder", {1, 2, 1}, true}, Shape{"Capsule", {1, 2, 1}, true},
                                           Shape{"Plane", {10, 0, 10}, false}, Shape{"Quad", {1, 1, 0}, false},
                                           Shape{"Cone", {1, 1, 1}, true}, Shape{"Torus", {1.4f, 0.4f, 1.4f}, false}),
                         [](const auto& shape) { return std::string(shape.param.name); });

TEST(MeshLibrary, BuildsARegisteredGeneratorOnceAndKnowsNothingElse) {
    int built = 0;
    MeshLibrary::Register("TestStep", [&built] {
        ++built;
        auto m = std::make_unique<Mesh>();
        m->setVertices({{0, 0, 0}, {0, 1, 0}, {1, 0, 0}});
        m->setTriangles({0, 1, 2});
        return m;
    });
    EXPECT_TRUE(MeshLibrary::Has("TestStep"));
    Mesh* step = MeshLibrary::Get("TestStep");
    EXPECT_EQ(MeshLibrary::Get("TestStep"), step);
    EXPECT_EQ(built, 1);
    EXPECT_EQ(step->name(), "TestStep");
    EXPECT_EQ(MeshLibrary::Get("NoSuchMesh"), nullptr);
}

TEST(Mesh, RecalculatingTheCubesNormalsGivesItsFaceNormals) {
    Mesh cube = *MeshLibrary::Get("Cube");
    const std::vector<Vector3> made = cube.normals();
    const uint64_t version = cube.version();
    cube.RecalculateNormals();
    EXPECT_GT(cube.version(), version);  // the GPU side sees the change
    for (std::size_t i = 0; i < made.size(); ++i) EXPECT_TRUE(Near(cube.normals()[i], made[i])) << i;
}

TEST(Mesh, RefusesTrianglesOutsideItsVertices) {
    Mesh m("Bad");
    m.setVertices({{0, 0, 0}, {1, 0, 0}, {0, 1, 0}});
    EXPECT_THROW(m.setTriangles({0, 1, 3}), std::invalid_argument);
    EXPECT_THROW(m.setTriangles({0, 1}), std::invalid_argument);
}

TEST(SkinnedMesh, ItsOwnVerticesStayPutWhileBakeMeshFollowsTheBones) {
    Mesh dress("Dress");
    dress.setVertices({{0, 1, -0.5f}, {0, 2, -0.5f}, {1, 1, -0.5f}});
    dress.setTriangles({0, 1, 2});
    BoneWeight hips, spine;
    hips.weight[0] = 1;
    spine.boneIndex[0] = 1;
    spine.weight[0] = 1;
    dress.setBoneWeights({hips, spine, hips});
    dress.setBindposes({Matrix4x4::identity(), Matrix4x4::Translate({0, -1, 0})});  // spine bound at y 1

    Scene scene;
    GameObject* character = scene.CreateGameObject("Character");
    Transform* hipsBone = scene.CreateGameObject("Hips", character->transform())->transform();
    Transform* spineBone = scene.CreateGameObject("Spine", hipsBone)->transform();
    spineBone->setLocalPosition({0, 1, 0});
    auto* r = character->AddComponent<SkinnedMeshRenderer>();
    r->sharedMesh = &dress;
    r->bones = {hipsBone, spineBone};
    r->rootBone = hipsBone;

    spineBone->setLocalRotation(Quaternion::Euler(0, 0, 90));  // bend the spine to the left
    character->transform()->setPosition({5, 0, 0});
    Mesh baked;
    r->BakeMesh(baked);
    // What the dress marker searches: the mesh's own, unskinned positions.
    EXPECT_EQ(r->sharedMesh->vertices()[1], Vector3(0, 2, -0.5f));
    // The skinned pose, in the renderer's space: the spine's vertex swung about the spine bone.
    ASSERT_EQ(baked.vertexCount(), 3);
    EXPECT_TRUE(Near(baked.vertices()[0], {0, 1, -0.5f}));
    EXPECT_TRUE(Near(baked.vertices()[1], {-1, 1, -0.5f}));
    EXPECT_EQ(baked.GetTriangles(0), dress.GetTriangles(0));
}

}  // namespace
}  // namespace loom::test
