// Renderer kinds: a module adds a kind of renderer by registering its collect and draw functions, and
// the scene renderer draws it in the pass it names — here an overlay rectangle in screen pixels drawn
// over the 3D scene, and a mesh renderer subclass first drawn by its base kind, then by its own.
#include "GlFixture.h"
#include "platform/render/gl/DrawContext.h"
#include "platform/render/gl/RendererKinds.h"

namespace loom::gl {
namespace {

// A flat rectangle on the screen, in pixels from the bottom-left corner.
class ScreenRect : public Renderer {
public:
    Bounds bounds() const override { return {}; }
    float x = 0, y = 0, width = 0, height = 0;
};

bool CollectRect(const Renderer& r, DrawContext& ctx) {
    if (r.sharedMaterials.empty()) return false;
    ctx.Submit(r, r.sharedMaterials[0]);
    return true;
}

void DrawRect(const DrawItem& item, DrawContext& ctx) {
    const auto& rect = static_cast<const ScreenRect&>(*item.renderer);
    const float xs[6] = {rect.x, rect.x, rect.x + rect.width, rect.x, rect.x + rect.width, rect.x + rect.width};
    const float ys[6] = {rect.y, rect.y + rect.height, rect.y + rect.height, rect.y, rect.y + rect.height, rect.y};
    float* v = ctx.StreamFloats(6);
    for (int i = 0; i < 6; ++i, v += DrawContext::kStreamFloatsPerVertex) {
        v[0] = xs[i], v[1] = ys[i], v[2] = 0;
        v[3] = 0, v[4] = 0, v[5] = -1;
        v[6] = 0, v[7] = 0;
        v[8] = v[9] = v[10] = v[11] = 1;
    }
    ctx.UseProgram(item.program);
    ctx.ApplyMaterial(item);
    ctx.SetModel(*item.program, Matrix4x4::identity());
    ctx.DrawStream(GL_TRIANGLES, 6, 2);
}

// A mesh renderer the game might derive; until it has a kind it is drawn as a MeshRenderer.
class OutlinedMeshRenderer : public MeshRenderer {};

bool CollectNothing(const Renderer&, DrawContext&) { return false; }
void DrawNothing(const DrawItem&, DrawContext&) {}

using RendererKindsTest = GlFixture;


TEST_F(RendererKindsTest, OverlayKindDrawsOverTheSceneInScreenPixels) {
    RendererKinds::Register<ScreenRect>({"ScreenRect", RenderPass::Overlay, &CollectRect, &DrawRect});
    AddBox("Wall", {0, 0, 2}, NewMaterial("Unlit", kRed), {10, 10, 1});  // fills the view
    auto* rect = scene_->CreateGameObject("Panel")->AddComponent<ScreenRect>();
    rect->x = 0, rect->y = 0, rect->width = kSize / 2.0f, rect->height = kSize / 4.0f;
    rect->setSharedMaterial(&NewMaterial("Unlit", kGreen));
    // The camera's culling mask leaves the overlay alone: it is not in the world.
    rect->gameObject()->setLayer(5);
    camera_->cullingMask &= ~(1u << 5);
    Draw();
    EXPECT_TRUE(Near(Pixel(4, kSize - 4), kGreen)) << "bottom-left corner is the rectangle's";
    EXPECT_TRUE(Near(Pixel(kSize / 2 - 4, kSize - kSize / 4 + 4), kGreen)) << "its top-right corner";
    EXPECT_TRUE(Near(Pixel(kSize / 2 + 4, kSize - 4), kRed)) << "right of it, the scene";
    EXPECT_TRUE(Near(Pixel(4, kSize / 2), kRed)) << "above it, the scene";
    EXPECT_EQ(renderer_->stats().drawn, 2);

    rect->setEnabled(false);
    Draw();
    EXPECT_TRUE(Near(Pixel(4, kSize - 4), kRed)) << "a disabled overlay renderer draws nothing";
}

TEST_F(RendererKindsTest, SubclassDrawsWithItsBaseKindUntilItHasItsOwn) {
    GameObject* go = scene_->CreateGameObject("Outlined");
    go->transform()->setPosition({0, 0, 5});
    go->AddComponent<MeshFilter>()->sharedMesh = MeshLibrary::Get("Cube");
    go->AddComponent<OutlinedMeshRenderer>()->setSharedMaterial(&NewMaterial("Unlit", kRed));
    Draw();
    EXPECT_TRUE(Near(Pixel(kSize / 2, kSize / 2), kRed));

    RendererKinds::Register<OutlinedMeshRenderer>({"OutlinedMeshRenderer", RenderPass::Scene, &CollectNothing,
                                                   &DrawNothing});
    Draw();
    EXPECT_TRUE(Near(Pixel(kSize / 2, kSize / 2), Color::black()));
    EXPECT_EQ(renderer_->stats().drawn, 0);
}

}  // namespace
}  // namespace loom::gl
