// Visibility: each renderer's state against the cameras' view volumes, and one callback per change.
#include <gtest/gtest.h>

#include "RenderFixture.h"
#include "platform/core/Engine.h"
#include "platform/core/GameObject.h"
#include "platform/core/Scene.h"
#include "platform/math/Mathf.h"
#include "platform/render/Camera.h"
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
        cam->setTag("MainCamera");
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

}  // namespace
}  // namespace loom::test
