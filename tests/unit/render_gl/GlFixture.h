// A small offscreen stage for pixel tests: one GLES context for the whole test program, a scene with a
// camera at the origin looking along +z, a sun, and helpers to add coloured boxes and read pixels.
// A failing test leaves its picture in the build folder (render_gl_<test>.png) to look at.
#pragma once

#include <gtest/gtest.h>

#include <cstdint>
#include <cstdlib>
#include <memory>
#include <string>
#include <vector>

#include "platform/core/GameObject.h"
#include "platform/core/Scene.h"
#include "platform/input/Screen.h"
#include "platform/render/Camera.h"
#include "platform/render/Light.h"
#include "platform/render/Material.h"
#include "platform/render/MeshFilter.h"
#include "platform/render/MeshLibrary.h"
#include "platform/render/MeshRenderer.h"
#include "platform/render/RenderSettings.h"
#include "platform/render/gl/EglOffscreenContext.h"
#include "platform/render/gl/PngWriter.h"
#include "platform/render/gl/RenderTarget.h"
#include "platform/render/gl/SceneRenderer.h"

namespace loom::gl {

// The context is created on the first call and kept until the program ends. A failed creation is
// kept too: later calls return null again with the same stored message, without a second attempt.
inline EglOffscreenContext* SharedContext(std::string& error) {
    static std::string createError;
    static std::unique_ptr<EglOffscreenContext> ctx = EglOffscreenContext::Create(createError);
    error = createError;
    return ctx.get();
}

struct Rgba {
    int r, g, b, a;
};

// Draw fills pixels_, which Pixel and SavePicture then read. A test that renders another way, such
// as through an Engine, must call ReadPixels into pixels_ itself or it will look at the previous
// picture.
class GlFixture : public ::testing::Test {
protected:
    static constexpr int kSize = 64;

    void SetUp() override {
        std::string error;
        // A failed ASSERT leaves only this function, so a derived SetUp must check HasFatalFailure
        // before it touches scene_ or camera_, which may still be null.
        ASSERT_NE(SharedContext(error), nullptr) << error;
        // The context has to be current before the target and the renderer below create their GL
        // objects.
        SharedContext(error)->MakeCurrent();
        // These settings are static and outlive a test, so they are reset here and again in
        // TearDown; otherwise one test's focus or shadows would carry into the next.
        RenderSettings::Reset();
        Screen::SetSize(kSize, kSize);
        target_ = std::make_unique<RenderTarget>(kSize, kSize);
        ASSERT_TRUE(target_->complete());
        renderer_ = std::make_unique<SceneRenderer>();
        ASSERT_TRUE(renderer_->Init(error)) << error;
        scene_ = std::make_unique<Scene>("Stage");
        Scene::SetActive(scene_.get());
        GameObject* cam = scene_->CreateGameObject("Main Camera");
        cam->setTag(loom::Tag::MainCamera());
        camera_ = cam->AddComponent<Camera>();
        camera_->clearFlags = CameraClearFlags::SolidColor;
        camera_->backgroundColor = {0, 0, 0, 1};
        camera_->fieldOfView = 60;
        sun_ = scene_->CreateGameObject("Sun");
        sun_->AddComponent<Light>();
        // Light travelling along +x: faces turned towards -x are lit.
        sun_->transform()->setRotation(Quaternion::LookRotation(Vector3::right()));
    }

    void TearDown() override {
        // Setting the variable to any value, even an empty one, saves the pictures of passing
        // tests as well.
        if (HasFailure() || std::getenv("LOOM_SAVE_PICTURES")) SavePicture();
        scene_.reset();
        renderer_.reset();
        target_.reset();
        Scene::SetActive(nullptr);
        RenderSettings::Reset();
    }

    // Each material is held by its own pointer, so a returned reference stays good when the vector
    // grows.
    Material& NewMaterial(const std::string& shader, Color color) {
        materials_.push_back(std::make_unique<Material>(shader));
        materials_.back()->setColor(color);
        return *materials_.back();
    }

    MeshRenderer* AddBox(const std::string& name, Vector3 position, Material& material, Vector3 scale = Vector3::one(),
                         Quaternion rotation = Quaternion::identity()) {
        GameObject* go = scene_->CreateGameObject(name);
        go->transform()->SetPositionAndRotation(position, rotation);
        go->transform()->setLocalScale(scale);
        go->AddComponent<MeshFilter>()->sharedMesh = MeshLibrary::Get("Cube");
        auto* r = go->AddComponent<MeshRenderer>();
        r->setSharedMaterial(&material);
        return r;
    }

    void Draw() {
        target_->Bind();
        renderer_->RenderCameras(*scene_, kSize, kSize);
        target_->ReadPixels(pixels_);
    }

    // (x, y) from the top-left corner, as in the saved picture.
    Rgba Pixel(int x, int y) const {
        // Four bytes per pixel, row by row: (32, 32) starts at (32 * 64 + 32) * 4 = 8320. Nothing
        // checks the range, so x and y must lie in 0 to 63 and a picture must have been read
        // first.
        const std::size_t i = (static_cast<std::size_t>(y) * kSize + static_cast<std::size_t>(x)) * 4;
        return {pixels_[i], pixels_[i + 1], pixels_[i + 2], pixels_[i + 3]};
    }

    // Alpha is not compared. The tolerance is per channel and inclusive: a wanted 0.5 becomes 128,
    // so 125 to 131 pass by default.
    static ::testing::AssertionResult Near(Rgba got, Color want, int tolerance = 3) {
        const int w[3] = {static_cast<int>(want.r * 255 + 0.5f), static_cast<int>(want.g * 255 + 0.5f),
                          static_cast<int>(want.b * 255 + 0.5f)};
        const int g[3] = {got.r, got.g, got.b};
        for (int i = 0; i < 3; ++i)
            if (std::abs(g[i] - w[i]) > tolerance)
                return ::testing::AssertionFailure() << "pixel (" << got.r << ", " << got.g << ", " << got.b
                                                     << ") is not (" << w[0] << ", " << w[1] << ", " << w[2] << ")";
        return ::testing::AssertionSuccess();
    }

    void SavePicture() const {
        // Empty when the test failed before its first picture, for example in SetUp.
        if (pixels_.empty()) return;
        const auto* info = ::testing::UnitTest::GetInstance()->current_test_info();
        std::string error;
        PngWriter::Write(std::string(LOOM_BINARY_DIR) + "/render_gl_" + info->name() + ".png", kSize, kSize, pixels_, error);
    }

    std::unique_ptr<RenderTarget> target_;
    std::unique_ptr<SceneRenderer> renderer_;
    std::unique_ptr<Scene> scene_;
    Camera* camera_ = nullptr;
    GameObject* sun_ = nullptr;
    // Renderers are given plain pointers to these. TearDown destroys the scene while the materials
    // still exist, since they go only with the fixture itself.
    std::vector<std::unique_ptr<Material>> materials_;
    std::vector<std::uint8_t> pixels_;
};

}  // namespace loom::gl
