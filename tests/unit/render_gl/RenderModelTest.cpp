// The rest of the render model as pixels: textures, skinned meshes following their bones, lines,
// particles as camera-facing quads, and the visibility callbacks agreeing with what is drawn.
#include "GlFixture.h"
#include "platform/core/Engine.h"
#include "platform/particles/ParticleSystem.h"
#include "platform/particles/ParticleSystemRenderer.h"
#include "platform/render/LineRenderer.h"
#include "platform/render/SkinnedMeshRenderer.h"
#include "platform/render/Texture.h"
#include "platform/render/VisibilitySystem.h"
#include "platform/render/gl/RenderSystem.h"

namespace loom::gl {
namespace {

using RenderModel = GlFixture;

// Channels are fully on or off, so mistaking one of these for another is off by 255 in at least
// one channel, far outside the tolerance of Near.
const Color kRed = {1, 0, 0, 1}, kGreen = {0, 1, 0, 1}, kBlue = {0, 0, 1, 1}, kYellow = {1, 1, 0, 1};

// A camera-facing square of 2 × 2 at distance 3 fills most of the 60-degree view.
GameObject* AddFacingQuad(Scene& scene, Material& m) {
    GameObject* go = scene.CreateGameObject("Quad");
    go->transform()->setPosition({0, 0, 3});
    // The library quad is 1 × 1, so this makes it 2.5 wide. At distance 3 half the view is about
    // 1.73 units, which puts the quad's edges about 23 pixels from the centre.
    go->transform()->setLocalScale({2.5f, 2.5f, 1});
    go->AddComponent<MeshFilter>()->sharedMesh = MeshLibrary::Get("Quad");
    go->AddComponent<MeshRenderer>()->setSharedMaterial(&m);
    return go;
}

TEST_F(RenderModel, TextureIsSampledWithUvZeroAtTheBottomLeft) {
    Texture tex(2, 2);
    // Point filtering keeps each quarter of the quad a pure colour; blending between the texels
    // would shift the sampled values.
    tex.filterMode = FilterMode::Point;
    tex.SetPixels({Color32(kRed), Color32(kGreen), Color32(kBlue), Color32(kYellow)});  // bottom row first
    Material& m = NewMaterial("Unlit", Color::white());
    m.setMainTexture(&tex);
    AddFacingQuad(*scene_, m);
    Draw();
    // 24 and 40, well inside the quad and clear of the seams between texels. Pixel counts y
    // downwards, so hi is the bottom row of samples.
    const int lo = kSize / 2 - 8, hi = kSize / 2 + 8;
    EXPECT_TRUE(Near(Pixel(lo, hi), kRed)) << "bottom left";
    EXPECT_TRUE(Near(Pixel(hi, hi), kGreen)) << "bottom right";
    EXPECT_TRUE(Near(Pixel(lo, lo), kBlue)) << "top left";
    EXPECT_TRUE(Near(Pixel(hi, lo), kYellow)) << "top right";
}

// Changing a texture's pixels (or the material's texture, as the hair does per level) shows next frame.
TEST_F(RenderModel, ChangedTextureIsUploadedAgain) {
    // One texel each, so the centre pixel shows the texture's colour whatever the uv there.
    Texture first(1, 1, Color32(kRed)), second(1, 1, Color32(kBlue));
    Material& m = NewMaterial("Unlit", Color::white());
    m.setMainTexture(&first);
    AddFacingQuad(*scene_, m);
    Draw();
    EXPECT_TRUE(Near(Pixel(kSize / 2, kSize / 2), kRed));
    // The object and its size stay the same, so only the new contents can tell the renderer that
    // its upload is out of date. The later swap to second tests the opposite: another object, with
    // no pixels edited.
    first.SetPixel(0, 0, Color32(kGreen));
    first.Apply();
    Draw();
    EXPECT_TRUE(Near(Pixel(kSize / 2, kSize / 2), kGreen));
    m.setMainTexture(&second);
    Draw();
    EXPECT_TRUE(Near(Pixel(kSize / 2, kSize / 2), kBlue));
}

// A mesh changed in place (the dress and the ropes are) is drawn as it is now, not as first uploaded.
TEST_F(RenderModel, ChangedMeshIsUploadedAgain) {
    Material& m = NewMaterial("Unlit", kRed);
    MeshRenderer* box = AddBox("Box", {0, 0, 5}, m);
    // A private copy, because the library's cube is shared and moving its vertices would change it
    // for other users too.
    Mesh own = *MeshLibrary::Get("Cube");
    box->GetComponent<MeshFilter>()->sharedMesh = &own;
    Draw();
    EXPECT_TRUE(Near(Pixel(kSize / 2, kSize / 2), kRed));
    std::vector<Vector3> moved = own.vertices();
    // The front face, at z 4.5, covers about pixels 26 to 38 before the move and 41 to 53 after
    // it. The sample at 42 is therefore red only if the new vertices were uploaded, and the one at
    // 22 is background. The vertex count is unchanged, so the triangles still fit.
    for (Vector3& v : moved) v.x += 1.2f;
    own.setVertices(std::move(moved));
    Draw();
    EXPECT_TRUE(Near(Pixel(kSize / 2 - 10, kSize / 2), Color::black()));
    EXPECT_TRUE(Near(Pixel(kSize / 2 + 10, kSize / 2), kRed));
}

// A cube weighted wholly to one bone is drawn where that bone is, not where the renderer is.
TEST_F(RenderModel, SkinnedMeshFollowsItsBone) {
    Mesh skinned = *MeshLibrary::Get("Cube");
    skinned.setBoneWeights(std::vector<BoneWeight>(static_cast<std::size_t>(skinned.vertexCount()),
                                                   BoneWeight{{0, 0, 0, 0}, {1, 0, 0, 0}}));
    // An identity bind pose takes the vertices as already being in the bone's space, so the cube
    // is drawn centred on the bone.
    skinned.setBindposes({Matrix4x4::identity()});
    GameObject* bone = scene_->CreateGameObject("Bone");
    bone->transform()->setPosition({-1.2f, 0, 5});
    GameObject* body = scene_->CreateGameObject("Body");
    // The body stands on the opposite side from the bone, so drawing at the renderer's own
    // position would colour the wrong sample point.
    body->transform()->setPosition({1.2f, 0, 5});
    auto* r = body->AddComponent<SkinnedMeshRenderer>();
    r->sharedMesh = &skinned;
    r->bones = {bone->transform()};
    r->rootBone = bone->transform();
    Material& m = NewMaterial("Unlit", kRed);
    r->setSharedMaterial(&m);
    Draw();
    EXPECT_TRUE(Near(Pixel(kSize / 2 - 10, kSize / 2), kRed));
    EXPECT_TRUE(Near(Pixel(kSize / 2 + 10, kSize / 2), Color::black()));
    // Only the bone moves; mesh and body are untouched, so the second picture is right only if the
    // pose is worked out again for each draw.
    bone->transform()->setPosition({1.2f, 0, 5});
    Draw();
    EXPECT_TRUE(Near(Pixel(kSize / 2 - 10, kSize / 2), Color::black()));
    EXPECT_TRUE(Near(Pixel(kSize / 2 + 10, kSize / 2), kRed));
}

// A mesh with a far stand-in is drawn as itself from nearer than the stand-in's distance and as the
// stand-in from farther, plain or skinned. The stand-in here is the cube moved sideways, so the pixels
// tell which one was drawn.
TEST_F(RenderModel, AMeshIsDrawnAsItsFarStandInOnlyFromFartherThanItsDistance) {
    Mesh own = *MeshLibrary::Get("Cube"), moved = own;
    std::vector<Vector3> points = moved.vertices();
    for (Vector3& v : points) v.x += 1.2f;
    moved.setVertices(std::move(points));
    for (Mesh* m : {&own, &moved}) {
        m->setBoneWeights(std::vector<BoneWeight>(static_cast<std::size_t>(m->vertexCount()),
                                                  BoneWeight{{0, 0, 0, 0}, {1, 0, 0, 0}}));
        m->setBindposes({Matrix4x4::identity()});
    }
    Material& red = NewMaterial("Unlit", kRed);
    MeshRenderer* plain = AddBox("Plain", {0, 0, 5}, red);
    GameObject* body = scene_->CreateGameObject("Skinned");
    body->transform()->setPosition({0, 0, 5});
    auto* skinned = body->AddComponent<SkinnedMeshRenderer>();
    skinned->bones = {body->transform()};
    skinned->rootBone = body->transform();
    skinned->setSharedMaterial(&red);
    for (const bool isSkinned : {false, true}) {
        // The other renderer has no mesh, so it draws nothing.
        plain->GetComponent<MeshFilter>()->sharedMesh = isSkinned ? nullptr : &own;
        skinned->sharedMesh = isSkinned ? &own : nullptr;
        const char* what = isSkinned ? "skinned" : "plain";
        for (float distance : {8.0f, 3.0f}) {
            own.setFarStandIn(&moved, distance);
            Draw();
            const bool far = distance < 5.0f;
            EXPECT_TRUE(Near(Pixel(kSize / 2, kSize / 2), far ? Color::black() : kRed)) << what << " at " << distance;
            EXPECT_TRUE(Near(Pixel(kSize / 2 + 10, kSize / 2), far ? kRed : Color::black())) << what << " at " << distance;
        }
    }
}

TEST_F(RenderModel, LineIsAStripInItsColoursFacingTheCamera) {
    GameObject* go = scene_->CreateGameObject("Rope");
    auto* line = go->AddComponent<LineRenderer>();
    // Half the view at this distance is about 2.89 units, so the line runs past both edges and is
    // green at pixels 10 and 54. Half its width of 0.4 is about 2 pixels, which leaves the sample
    // 8 pixels above it black.
    line->SetPositions({{-3, 0, 5}, {3, 0, 5}});
    line->startWidth = line->endWidth = 0.4f;
    line->startColor = line->endColor = kGreen;
    Material& m = NewMaterial("Unlit", Color::white());
    line->setSharedMaterial(&m);
    Draw();
    EXPECT_TRUE(Near(Pixel(10, kSize / 2), kGreen));
    EXPECT_TRUE(Near(Pixel(kSize - 10, kSize / 2), kGreen));
    EXPECT_TRUE(Near(Pixel(kSize / 2, kSize / 2 - 8), Color::black())) << "the strip is thin";
}

TEST_F(RenderModel, ParticlesAreQuadsInTheirColourTimesTheTint) {
    GameObject* go = scene_->CreateGameObject("Sparkles");
    go->transform()->setPosition({0, 0, 4});
    auto* ps = go->AddComponent<ParticleSystem>();
    // With no speed and no emitter shape the particles stay stacked at the object's position. At
    // distance 4 a size of 1.5 reaches about 10 pixels from the centre, so the corner stays black.
    ps->main.startSpeed = 0;
    ps->main.startSize = 1.5f;
    ps->main.startColor = {1, 1, 0, 1};
    ps->emission.rateOverTime = 100;
    ps->shape.enabled = false;
    auto* pr = go->AddComponent<ParticleSystemRenderer>();
    Material& m = NewMaterial("Particle", Color::white());
    // Yellow (1, 1, 0) times this tint gives (1, 0.5, 0). Green at one half tells the product
    // apart from either colour alone.
    m.SetColor("_TintColor", {1, 0.5f, 1, 1});
    m.setTransparent(true);
    pr->setSharedMaterial(&m);
    ps->Play();
    // At 100 per second, 0.1 seconds gives about ten overlapping particles. The expected colour is
    // that of a single one, so the overlap must not add up.
    ps->Simulate(0.1f);
    ASSERT_GT(ps->particleCount(), 0);
    Draw();
    EXPECT_TRUE(Near(Pixel(kSize / 2, kSize / 2), {1, 0.5f, 0, 1}));
    EXPECT_TRUE(Near(Pixel(2, 2), Color::black()));
    EXPECT_GE(renderer_->stats().drawCalls, 1);
}

// Visibility and drawing in one frame loop: the callbacks say what the picture shows.
struct VisibilityProbe : Component {
    // Counts, not flags, so that a callback repeated without a change is noticed.
    int visible = 0, invisible = 0;
    void OnBecameVisible() override { ++visible; }
    void OnBecameInvisible() override { ++invisible; }
};

TEST_F(RenderModel, VisibilityCallbacksFireWhenAnObjectLeavesTheView) {
    // The engine and its systems are locals, so they are gone before TearDown resets the scene and
    // renderer they refer to.
    Engine engine(*scene_);
    VisibilitySystem visibility(*scene_);
    RenderSystem render(*scene_, *renderer_);
    render.SetTarget(target_.get());
    engine.AddSystem(&visibility);
    engine.AddSystem(&render);
    Material& m = NewMaterial("Unlit", kRed);
    MeshRenderer* box = AddBox("Box", {0, 0, 5}, m);
    auto* probe = box->gameObject()->AddComponent<VisibilityProbe>();
    engine.RunFrame(1.0 / 60);
    // The render system has drawn into target_ during the frame, so the test reads the pixels
    // itself instead of calling Draw, which would render again.
    target_->ReadPixels(pixels_);
    EXPECT_EQ(probe->visible, 1);
    EXPECT_TRUE(box->isVisible());
    EXPECT_TRUE(Near(Pixel(kSize / 2, kSize / 2), kRed));
    EXPECT_EQ(renderer_->stats().culled, 0);

    box->transform()->setPosition({0, 0, -5});  // behind the camera
    engine.RunFrame(1.0 / 60);
    target_->ReadPixels(pixels_);
    EXPECT_EQ(probe->invisible, 1);
    EXPECT_FALSE(box->isVisible());
    EXPECT_TRUE(Near(Pixel(kSize / 2, kSize / 2), Color::black()));
    // The box is the stage's only renderer, so the count goes from 0 to exactly 1 once it is
    // behind the camera.
    EXPECT_EQ(renderer_->stats().culled, 1);
    // A further frame with nothing moved: the box is still out of view, and the count of callbacks
    // must stay at 1.
    engine.RunFrame(1.0 / 60);
    EXPECT_EQ(probe->invisible, 1) << "once per change";
}

}  // namespace
}  // namespace loom::gl
