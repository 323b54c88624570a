// The sun's shadows and the see-through screen door, as pixels: a floor with an obstacle box and a
// stand-in for the character (the renderer's focus). With shadows on, the floor is darker where the
// obstacle's and the character's shadows fall and in the soft contact shadow at her feet; with them off
// it is not. A wall between the camera and the focus is drawn see-through, in a dither that leaves
// some of its pixels standing, only while a focus is set.
#include <functional>
#include <vector>

#include "GlFixture.h"

namespace loom::gl {
namespace {

class ShadowAndFade : public GlFixture {
protected:
    void SetUp() override {
        GlFixture::SetUp();
        if (HasFatalFailure()) return;
        camera_->transform()->SetPositionAndRotation({0, 4, 0}, Quaternion::Euler(35, 0, 0));
        // Sunlight travelling down and towards +x: shadows fall to the right of what casts them.
        sun_->transform()->setRotation(Quaternion::LookRotation(Vector3(0.6f, -1.0f, 0.0f).normalized()));
        Material& floor = NewMaterial("Toon", {0.9f, 0.9f, 0.9f, 1});
        floor.SetColor("_HColor", Color::white());
        floor.SetColor("_SColor", {0.5f, 0.5f, 0.5f, 1});
        floor_ = AddBox("Floor", {0, -1.6f, 8}, floor, {10, 0.2f, 12});
        Material& prop = NewMaterial("Toon", {0.2f, 0.3f, 0.8f, 1});
        obstacle_ = AddBox("Obstacle", {-1.5f, -0.4f, 7}, prop, Vector3::one() * 0.8f);
        character_ = AddBox("Character", {1.5f, -1.0f, 7}, prop, {0.6f, 1.0f, 0.6f})->gameObject();
    }

    // The picture's pixel (from the top-left corner) that shows world point p.
    Rgba At(Vector3 p) const {
        const Vector3 ndc = camera_->viewProjectionMatrix().MultiplyPoint(p);
        const int x = static_cast<int>((ndc.x * 0.5f + 0.5f) * kSize);
        const int y = static_cast<int>((0.5f - ndc.y * 0.5f) * kSize);
        return Pixel(std::clamp(x, 0, kSize - 1), std::clamp(y, 0, kSize - 1));
    }
    static int Brightness(Rgba c) { return c.r + c.g + c.b; }

    GameObject* character_ = nullptr;
    MeshRenderer* obstacle_ = nullptr;
    MeshRenderer* floor_ = nullptr;
};

TEST_F(ShadowAndFade, ShadowsDarkenTheFloorUnderWhatCastsThemAndOnlyWhenOn) {
    struct Case {
        const char* what;
        Vector3 shaded, open;  // a floor point in the shadow, and one at the same x in the open
    };
    const Case cases[] = {
        {"the obstacle's shadow", {-0.5f, -1.5f, 7}, {-0.5f, -1.5f, 10}},
        {"the character's shadow", {2.1f, -1.5f, 7}, {2.1f, -1.5f, 10}},
        {"the contact shadow at her feet", {1.02f, -1.5f, 7}, {1.02f, -1.5f, 10}},
    };
    RenderSettings::setFocus(character_->transform(), {1.5f, -1.5f, 7}, 2.5f);
    for (bool on : {true, false}) {
        RenderSettings::setShadows(on);
        Draw();
        for (const Case& c : cases) {
            const int shaded = Brightness(At(c.shaded)), open = Brightness(At(c.open));
            if (on) EXPECT_LT(shaded, open * 0.85) << c.what;
            else EXPECT_NEAR(shaded, open, 12) << c.what << " with shadows off";
        }
    }
}

// What changes a shadow without changing the picture's objects: a caster told not to cast, a floor told
// not to receive, a mesh whose shadow stand-in is smaller than itself (the stand-in's shape casts).
TEST_F(ShadowAndFade, ACasterCastsAsItsRendererAndMeshSayAndAFloorReceivesAsItsRendererSays) {
    const Vector3 shaded{-0.5f, -1.5f, 7}, open{-0.5f, -1.5f, 10};  // the obstacle's shadow, and the open floor
    RenderSettings::setShadows(true);
    Draw();
    ASSERT_LT(Brightness(At(shaded)), Brightness(At(open)) * 0.85) << "the obstacle's shadow as it stands";
    Mesh box(*MeshLibrary::Get("Cube"));
    Mesh speck(*MeshLibrary::Get("Cube"));
    std::vector<Vector3> points = speck.vertices();
    for (Vector3& p : points) p = p * 0.02f;
    speck.setVertices(points);
    box.setShadowStandIn(&speck);
    MeshFilter* filter = obstacle_->gameObject()->GetComponent<MeshFilter>();
    const Rgba obstacleBefore = At({-1.5f, -0.4f, 6.6f});
    struct Case {
        const char* what;
        std::function<void(bool)> set;  // true: the change made, false: undone
    };
    const Case cases[] = {
        {"a renderer that casts no shadow", [&](bool on) { obstacle_->castShadows = !on; }},
        {"a floor that receives none", [&](bool on) { floor_->receiveShadows = !on; }},
        {"a mesh whose stand-in is a speck", [&](bool on) { filter->sharedMesh = on ? &box : MeshLibrary::Get("Cube"); }},
    };
    for (const Case& c : cases) {
        c.set(true);
        Draw();
        EXPECT_NEAR(Brightness(At(shaded)), Brightness(At(open)), 12) << c.what;
        const Rgba obstacle = At({-1.5f, -0.4f, 6.6f});
        EXPECT_NEAR(Brightness(obstacle), Brightness(obstacleBefore), 12) << c.what << ": the obstacle is drawn as before";
        c.set(false);
    }
}

TEST_F(ShadowAndFade, AWallBetweenTheCameraAndTheFocusIsDrawnSeeThroughOnlyWhileItHidesIt) {
    Material& red = NewMaterial("Unlit", {1, 0, 0, 1});
    Material& blue = NewMaterial("Toon", {0, 0, 1, 1});
    blue.SetColor("_SColor", Color::white());
    GameObject* focus = AddBox("Focus", {0, 0, 9}, red, Vector3::one() * 2)->gameObject();
    camera_->transform()->SetPositionAndRotation(Vector3::zero(), Quaternion::identity());
    AddBox("Wall", {0, 0, 5}, blue, {6, 6, 0.2f});
    // Counts, in the 8 × 8 pixels at the picture's centre, those showing the focus through the wall.
    auto redPixels = [&] {
        Draw();
        int n = 0;
        for (int y = kSize / 2 - 4; y < kSize / 2 + 4; ++y)
            for (int x = kSize / 2 - 4; x < kSize / 2 + 4; ++x) n += Pixel(x, y).r > 200 && Pixel(x, y).b < 60;
        return n;
    };
    EXPECT_EQ(redPixels(), 0) << "no focus: the wall hides what is behind it";
    RenderSettings::setFocus(focus->transform(), {0, -1, 9}, 2);
    const int through = redPixels();
    EXPECT_GT(through, 64 / 2) << "most of the wall's pixels are left out";
    EXPECT_LT(through, 64) << "a screen door, not a hole: some of the wall stays";
    // Now small and in front of the wall: nothing hides it, and the wall is whole again.
    focus->transform()->setPosition({0, 0, 2});
    focus->transform()->setLocalScale(Vector3::one() * 0.3f);
    RenderSettings::setFocus(focus->transform(), {0, -0.15f, 2}, 0.3f);
    Draw();
    int wall = 0;
    for (int y = kSize / 2 - 4; y < kSize / 2 + 4; ++y)
        for (int x = kSize / 2 + 10; x < kSize / 2 + 18; ++x) wall += Near(Pixel(x, y), {0, 0, 1}, 40);
    EXPECT_EQ(wall, 64) << "the wall beside the focus, with nothing to hide";
}

}  // namespace
}  // namespace loom::gl
