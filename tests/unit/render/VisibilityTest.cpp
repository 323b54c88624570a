// Visibility: each renderer's state against the cameras' view volumes, and one callback per change.
#include <gtest/gtest.h>

#include "RenderFixture.h"
#include "platform/core/Engine.h"
#include "platform/core/GameObject.h"
#include "platform/core/Scene.h"
#include "platform/math/Mathf.h"
#include "platform/render/Camera.h"
#include "platform/render/Mesh.h"
#include "platform/render/MeshFilter.h"
#include "platform/render/MeshLibrary.h"
#include "platform/render/MeshRenderer.h"
#include "platform/render/VisibilitySystem.h"

namespace loom::test {
namespace {

class VisibilityTest : public ::testing::Test {
protected:
    void SetUp() override {
        GameObject* cam = scene.CreateGameObject("Main Camera");
        cam->setTag(loom::Tag::MainCamera());
        camera = cam->AddComponent<Camera>();  // at the origin, looking along +z
        piece = scene.CreateGameObject("RopePiece");
        piece->AddComponent<MeshFilter>()->sharedMesh = MeshLibrary::Get("Cube");
        renderer = piece->AddComponent<MeshRenderer>();
        probe = piece->AddComponent<VisibilityProbe>();
        piece->transform()->setPosition({0, 0, 10});
        engine.AddSystem(&visibility);
    }
    void Frames(int n) { engine.RunFrames(n); }

    Scene scene;
    Engine engine{scene};
    VisibilitySystem visibility{scene};
    Camera* camera = nullptr;
    GameObject* piece = nullptr;
    MeshRenderer* renderer = nullptr;
    VisibilityProbe* probe = nullptr;
};

TEST_F(VisibilityTest, CallsBackOnceWhenAnObjectLeavesAndOnceWhenItComesBack) {
    Frames(3);
    EXPECT_EQ(probe->calls, (std::vector<std::string>{"visible"}));
    EXPECT_TRUE(renderer->isVisible());

    piece->transform()->setPosition({0, 0, -5});  // behind the camera
    Frames(3);
    EXPECT_EQ(probe->calls, (std::vector<std::string>{"visible", "invisible"}));
    EXPECT_FALSE(renderer->isVisible());

    // A cube whose far edge pokes into the left side of the view still counts as seen.
    const float farEdge = 10.5f * std::tan(camera->fieldOfView * 0.5f * Mathf::Deg2Rad) * camera->aspect();
    piece->transform()->setPosition({-farEdge - 0.45f, 0, 10});
    Frames(2);
    piece->transform()->setPosition({-farEdge - 0.55f, 0, 10});
    Frames(2);
    EXPECT_EQ(probe->calls, (std::vector<std::string>{"visible", "invisible", "visible", "invisible"}));
}

TEST_F(VisibilityTest, OnlyCamerasThatDrawTheLayerSeeIt) {
    piece->setLayer(9);
    camera->cullingMask = ~(1u << 9);
    Frames(2);
    EXPECT_TRUE(probe->calls.empty());
    camera->cullingMask = 1u << 9;
    Frames(1);
    EXPECT_EQ(probe->calls, (std::vector<std::string>{"visible"}));
    camera->setEnabled(false);  // no camera left: nothing is seen
    Frames(1);
    EXPECT_EQ(probe->calls, (std::vector<std::string>{"visible", "invisible"}));
}

TEST_F(VisibilityTest, ADisabledRendererDropsOutQuietlyAndIsSeenAfreshWhenBack) {
    Frames(1);
    renderer->setEnabled(false);
    Frames(2);
    EXPECT_FALSE(renderer->isVisible());
    renderer->setEnabled(true);
    Frames(1);
    EXPECT_EQ(probe->calls, (std::vector<std::string>{"visible", "visible"}));
}


// What drawing and visibility walk each frame: renderers enabled on active objects, in the order they
// were enabled. Objects still waiting in an open batch (a template's hidden scene never closes its
// batch) are not there, and a renderer leaves on disable and on destroy without disturbing the others.
TEST_F(VisibilityTest, TheFrameListHoldsEnabledRenderersInOrderAndNoSleepingTemplates) {
    auto make = [&](const char* name) {
        GameObject* go = scene.CreateGameObject(name);
        go->AddComponent<MeshFilter>()->sharedMesh = MeshLibrary::Get("Cube");
        return go->AddComponent<MeshRenderer>();
    };
    auto listed = [] {
        std::vector<std::string> names;
        for (const Renderer* r : Renderer::Enabled()) names.push_back(r->gameObject()->name());
        return names;
    };
    MeshRenderer* a = make("A");
    MeshRenderer* b = make("B");
    make("C");
    scene.BeginBatch();
    make("Sleeping");
    EXPECT_EQ(listed(), (std::vector<std::string>{"RopePiece", "A", "B", "C"})) << "a batch's objects wait";

    b->setEnabled(false);
    EXPECT_EQ(listed(), (std::vector<std::string>{"RopePiece", "A", "C"}));
    scene.Destroy(a->gameObject());
    EXPECT_EQ(listed(), (std::vector<std::string>{"RopePiece", "A", "C"})) << "alive until the end of the frame";
    Frames(1);
    EXPECT_EQ(listed(), (std::vector<std::string>{"RopePiece", "C"}));
    b->setEnabled(true);
    EXPECT_EQ(listed(), (std::vector<std::string>{"RopePiece", "C", "B"}));
    scene.EndBatch();
    EXPECT_EQ(listed(), (std::vector<std::string>{"RopePiece", "C", "B", "Sleeping"}));
}

// A renderer keeps its world box between frames; moving the object (or one above it), swapping the
// mesh or changing the mesh's own box must all show in the next answer.
TEST_F(VisibilityTest, KeptBoundsFollowMovesMeshSwapsAndMeshBoxChanges) {
    GameObject* parent = scene.CreateGameObject("Parent");
    piece->transform()->SetParent(parent->transform(), true);
    auto center = [&] { return renderer->bounds().center; };
    EXPECT_TRUE(Near(center(), {0, 0, 10}));
    EXPECT_TRUE(Near(center(), {0, 0, 10})) << "asked twice, same answer";
    piece->transform()->setPosition({1, 0, 10});
    EXPECT_TRUE(Near(center(), {1, 0, 10}));
    parent->transform()->setPosition({0, 2, 0});
    EXPECT_TRUE(Near(center(), {1, 2, 10}));

    Mesh own(*MeshLibrary::Get("Cube"));
    piece->GetComponent<MeshFilter>()->sharedMesh = &own;
    own.setBounds(Bounds({0, 0, 3}, {1, 1, 1}));
    EXPECT_TRUE(Near(center(), {1, 2, 13})) << "the new mesh's box";
    own.setBounds(Bounds({0, 0, -3}, {1, 1, 1}));
    EXPECT_TRUE(Near(center(), {1, 2, 7})) << "the same mesh with a changed box";
    piece->GetComponent<MeshFilter>()->sharedMesh = nullptr;
    EXPECT_TRUE(Near(center(), {1, 2, 10})) << "no mesh: a point at the object";
}

}  // namespace
}  // namespace loom::test
