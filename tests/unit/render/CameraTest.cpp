// The camera: left-handed view looking along +z, GL clip depth, and screen / viewport / world
// conversions that undo each other.
#include <gtest/gtest.h>

#include "RenderFixture.h"
#include "platform/core/GameObject.h"
#include "platform/core/Scene.h"
#include "platform/math/Mathf.h"
#include "platform/input/Screen.h"
#include "platform/render/Camera.h"

namespace loom::test {
namespace {

// Checks the camera's projections on a 540 by 960 screen, a size set before each test and put back
// afterwards because it is shared by the whole process. MakeCamera builds a tagged camera at a
// given pose. The tests compare its matrices and projected points with values worked out by hand,
// send points to the screen and back, and switch cameras off to see which one is picked as main.
class CameraTest : public ::testing::Test {
protected:
    void SetUp() override { Screen::SetSize(540, 960); }
    void TearDown() override { Screen::SetSize(Screen::kDefaultWidth, Screen::kDefaultHeight); }
    Camera* MakeCamera(Vector3 position, Vector3 euler) {
        GameObject* go = scene.CreateGameObject("Main Camera");
        go->setTag(loom::Tag::MainCamera());
        go->transform()->setPosition(position);
        go->transform()->setEulerAngles(euler);
        return go->AddComponent<Camera>();
    }
    Scene scene;
};

TEST_F(CameraTest, SeesRightAsRightAndUpAsUpWithDepthInWorldUnits) {
    Camera* cam = MakeCamera({0, 0, 0}, {0, 0, 0});
    EXPECT_EQ(Camera::main(), cam);
    EXPECT_FLOAT_EQ(cam->aspect(), 540.0f / 960.0f);
    // A point straight ahead lands in the middle, 540 / 2 and 960 / 2, and z carries its distance
    // of 10 in world units rather than a clip depth.
    EXPECT_TRUE(Near(cam->WorldToScreenPoint({0, 0, 10}), {270, 480, 10}));
    const Vector3 right = cam->WorldToScreenPoint({1, 0, 10}), up = cam->WorldToScreenPoint({0, 1, 10});
    EXPECT_GT(right.x, 270);
    EXPECT_GT(up.y, 480);
    // The top edge of the view is fieldOfView / 2 above the axis.
    const float top = 10 * std::tan(cam->fieldOfView * 0.5f * Mathf::Deg2Rad);
    EXPECT_NEAR(cam->WorldToScreenPoint({0, top, 10}).y, 960, 1e-2f);
    // Clip depth runs -1 at the near plane to 1 at the far plane (GL).
    const Matrix4x4 vp = cam->viewProjectionMatrix();
    EXPECT_NEAR(vp.MultiplyPoint({0, 0, cam->nearClipPlane}).z, -1, 1e-4f);
    EXPECT_NEAR(vp.MultiplyPoint({0, 0, cam->farClipPlane}).z, 1, 1e-4f);
}

TEST_F(CameraTest, TheViewMatrixIsTheLookAtOfTheCamerasPose) {
    Camera* cam = MakeCamera({0, 8, -13}, {35, 0, 0});  // the game's trailing camera
    // Any positive distance along forward would do, since a look-at depends on the direction to
    // the target and not on how far away it is.
    const Vector3 target = cam->transform()->position() + cam->transform()->forward() * 5;
    const Matrix4x4 lookAt = Matrix4x4::LookAt(cam->transform()->position(), target, Vector3::up());
    const Matrix4x4 view = cam->worldToCameraMatrix();
    for (int row = 0; row < 4; ++row)
        for (int col = 0; col < 4; ++col) EXPECT_NEAR(view(row, col), lookAt(row, col), 1e-5f) << row << "," << col;
}

TEST_F(CameraTest, ScreenAndWorldPointsRoundTrip) {
    struct Pose {
        Vector3 position, euler;
        bool orthographic;
    };
    // The second pose is turned by 200 degrees and faces backwards, so a point such as {1.5, 2, 7}
    // lies behind it and is skipped below. The third looks straight down without perspective.
    const Pose poses[] = {{{0, 8, -13}, {35, 0, 0}, false}, {{3, 2, 1}, {10, 200, 30}, false},
                          {{0, 5, 0}, {90, 0, 0}, true}};
    const Vector3 points[] = {{0, 0, 0}, {1.5f, 2, 7}, {-4, 0.5f, 20}, {2, -3, -1}};
    for (const Pose& pose : poses) {
        Camera* cam = MakeCamera(pose.position, pose.euler);
        cam->orthographic = pose.orthographic;
        for (Vector3 p : points) {
            const Vector3 screen = cam->WorldToScreenPoint(p);
            if (screen.z <= cam->nearClipPlane) continue;  // behind the camera: no screen point
            // The depth in screen.z is what makes this reversible; x and y alone would fix only a
            // line through the scene.
            EXPECT_TRUE(Near(cam->ScreenToWorldPoint(screen), p, 1e-3f)) << fmt::format("point {}", p);
            EXPECT_TRUE(Near(cam->ViewportToWorldPoint(cam->WorldToViewportPoint(p)), p, 1e-3f));
            const Ray ray = cam->ScreenPointToRay(screen);
            // This takes the point of the ray nearest to p, which equals p only when the ray
            // really passes through it.
            const Vector3 along = ray.GetPoint(Vector3::Dot(p - ray.origin, ray.direction));
            EXPECT_TRUE(Near(along, p, 1e-3f)) << fmt::format("ray misses {}", p);
        }
        // The scene keeps the camera of every pose, so this one is switched off before the next is
        // made and one is active at a time.
        cam->gameObject()->SetActive(false);
    }
}

TEST_F(CameraTest, MainPrefersTheTaggedCameraAndSkipsDisabledOnes) {
    // Made first and left untagged, so creation order alone would choose it over the tagged one.
    auto* first = scene.CreateGameObject("UI Camera")->AddComponent<Camera>();
    Camera* tagged = MakeCamera({0, 0, 0}, {0, 0, 0});
    EXPECT_EQ(Camera::main(), tagged);
    tagged->setEnabled(false);
    EXPECT_EQ(Camera::main(), first);
    // The camera component itself stays enabled here; an inactive object is enough to rule it out,
    // and with no camera left the answer is null.
    first->gameObject()->SetActive(false);
    EXPECT_EQ(Camera::main(), nullptr);
}

}  // namespace
}  // namespace loom::test
