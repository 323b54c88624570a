// The toon shader's two tones, the rim band, property blocks, the sky and fog, as pixels.
#include "GlFixture.h"
#include "platform/render/MaterialPropertyBlock.h"

namespace loom::gl {
namespace {

using ToonShading = GlFixture;

const Color kHighlight = {0.9f, 0.35f, 0.2f, 1};
const Color kShadow = {0.1f, 0.2f, 0.6f, 1};

// A box turned 45 degrees shows two faces: the left one faces the light (travelling along +x, so from
// -x), the right one faces away from it.
TEST_F(ToonShading, LitFaceShowsHighlightAndFaceTurnedAwayShowsShadow) {
    Material& m = NewMaterial("Toon", Color::white());
    m.SetColor("_HColor", kHighlight);
    m.SetColor("_SColor", kShadow);
    AddBox("Box", {0, 0, 4}, m, Vector3::one() * 1.5f, Quaternion::Euler(0, 45, 0));
    Draw();
    EXPECT_TRUE(Near(Pixel(kSize / 2 - 6, kSize / 2), kHighlight));
    EXPECT_TRUE(Near(Pixel(kSize / 2 + 6, kSize / 2), kShadow));
    EXPECT_TRUE(Near(Pixel(2, 2), Color::black())) << "background";
}

// A flat face drawn from both sides ("_Cull" 0) is lit by the side the camera sees: turned half round,
// it shows the same tone, since the side now in view faces the same way. (A face lit at its corners
// rather than per pixel would keep its front's normal and show the other tone from behind.)
TEST_F(ToonShading, ATwoSidedFlatFaceIsLitByTheSideInView) {
    Material& m = NewMaterial("Toon", Color::white());
    m.SetColor("_HColor", kHighlight);
    m.SetColor("_SColor", kShadow);
    m.SetFloat("_Cull", 0);
    GameObject* go = scene_->CreateGameObject("Card");
    go->transform()->setPosition({0, 0, 3});
    go->transform()->setLocalScale({1.5f, 1.5f, 1});
    go->AddComponent<MeshFilter>()->sharedMesh = MeshLibrary::Get("Quad");
    go->AddComponent<MeshRenderer>()->setSharedMaterial(&m);
    struct Case {
        float yaw;
        Color seen;  // the side in view faces the light (from -x) at 45 and 225 degrees, away from it otherwise
    };
    for (const Case& c : {Case{45, kHighlight}, Case{225, kHighlight}, Case{-45, kShadow}, Case{135, kShadow}}) {
        go->transform()->setRotation(Quaternion::Euler(0, c.yaw, 0));
        Draw();
        EXPECT_TRUE(Near(Pixel(kSize / 2, kSize / 2), c.seen)) << "turned " << c.yaw << " degrees";
    }
}

// The main colour and the texture multiply both tones.
TEST_F(ToonShading, MainColourTintsBothTones) {
    const Color main = {0.5f, 1.0f, 0.5f, 1};
    Material& m = NewMaterial("Toon", main);
    m.SetColor("_HColor", kHighlight);
    m.SetColor("_SColor", kShadow);
    AddBox("Box", {0, 0, 4}, m, Vector3::one() * 1.5f, Quaternion::Euler(0, 45, 0));
    Draw();
    EXPECT_TRUE(Near(Pixel(kSize / 2 - 6, kSize / 2), kHighlight * main));
    EXPECT_TRUE(Near(Pixel(kSize / 2 + 6, kSize / 2), kShadow * main));
}

TEST_F(ToonShading, PropertyBlockRecoloursOnlyItsRenderer) {
    Material& shared = NewMaterial("Toon", Color::white());
    shared.SetColor("_HColor", kHighlight);
    shared.SetColor("_SColor", kHighlight);
    MeshRenderer* left = AddBox("Left", {-1.2f, 0, 5}, shared);
    AddBox("Right", {1.2f, 0, 5}, shared);
    MaterialPropertyBlock block;
    const Color green = {0.2f, 0.8f, 0.3f, 1};
    block.SetColor("_HColor", green);
    block.SetColor("_SColor", green);
    left->SetPropertyBlock(block);
    Draw();
    EXPECT_TRUE(Near(Pixel(kSize / 2 - 10, kSize / 2), green));
    EXPECT_TRUE(Near(Pixel(kSize / 2 + 10, kSize / 2), kHighlight));
    EXPECT_EQ(shared.GetColor("_HColor"), kHighlight) << "the shared material stays as it was";
}

// A material instance changes its renderer alone, like a block, but through the material slot.
TEST_F(ToonShading, MaterialInstanceRecoloursOnlyItsRenderer) {
    Material& shared = NewMaterial("Unlit", kHighlight);
    MeshRenderer* left = AddBox("Left", {-1.2f, 0, 5}, shared);
    AddBox("Right", {1.2f, 0, 5}, shared);
    left->material()->setColor(kShadow);
    Draw();
    EXPECT_TRUE(Near(Pixel(kSize / 2 - 10, kSize / 2), kShadow));
    EXPECT_TRUE(Near(Pixel(kSize / 2 + 10, kSize / 2), kHighlight));
}

// The rim band lies on the edges seen at a grazing angle; lowering "_RimMin" to 0 spreads it inwards.
TEST_F(ToonShading, RimBandGrowsAsRimMinFalls) {
    Material& m = NewMaterial("Toon", Color::white());
    m.SetColor("_HColor", kShadow);
    m.SetColor("_SColor", kShadow);
    m.SetColor("_RimColor", Color::white());
    m.SetFloat("_RimMin", 0.75f);
    m.SetFloat("_RimMax", 1.0f);
    GameObject* ball = scene_->CreateGameObject("Ball");
    ball->transform()->setPosition({0, 0, 3});
    ball->AddComponent<MeshFilter>()->sharedMesh = MeshLibrary::Get("Sphere");
    ball->AddComponent<MeshRenderer>()->setSharedMaterial(&m);
    Draw();
    // The ball's centre faces the camera: no rim there at rest.
    EXPECT_TRUE(Near(Pixel(kSize / 2, kSize / 2), kShadow));
    const Rgba restingMid = Pixel(kSize / 2 + 8, kSize / 2);
    m.SetFloat("_RimMin", 0.0f);
    Draw();
    const Rgba closedMid = Pixel(kSize / 2 + 8, kSize / 2);
    EXPECT_GT(closedMid.r, restingMid.r + 40) << "the rim colour covers more of the ball";
}

TEST_F(ToonShading, SkyShowsSkyboxTintAtTheHorizon) {
    Material& sky = NewMaterial("Skybox", Color::white());
    const Color tint = {0.95f, 0.6f, 0.75f, 1};
    sky.SetColor("_TintColor", tint);
    RenderSettings::setSkybox(&sky);
    camera_->clearFlags = CameraClearFlags::Skybox;
    Draw();
    // The camera looks straight along the horizon: the middle row is the horizon.
    EXPECT_TRUE(Near(Pixel(5, kSize / 2), tint, 4));
    const Rgba top = Pixel(5, 0);
    EXPECT_FALSE(Near(top, tint, 4)) << "the sky darkens towards the zenith";
}

// Linear fog: an object at the far end is drawn in the fog colour, one before the start in its own.
TEST_F(ToonShading, FogTintsAFarObjectOnly) {
    const Color fog = {0.95f, 0.6f, 0.75f, 1};
    RenderSettings::setFog(true);
    RenderSettings::setFogColor(fog);
    RenderSettings::setFogStartDistance(6);
    RenderSettings::setFogEndDistance(40);
    Material& m = NewMaterial("Unlit", kShadow);
    AddBox("Near", {-1.5f, 0, 5}, m);
    AddBox("Far", {14, 0, 60}, m, Vector3::one() * 10);
    Draw();
    EXPECT_TRUE(Near(Pixel(kSize / 2 - 14, kSize / 2), kShadow));
    EXPECT_TRUE(Near(Pixel(kSize / 2 + 12, kSize / 2), fog));
}

TEST_F(ToonShading, FogPartwayMixesTheColours) {
    const Color fog = {1, 1, 1, 1};
    RenderSettings::setFog(true);
    RenderSettings::setFogColor(fog);
    RenderSettings::setFogStartDistance(0);
    RenderSettings::setFogEndDistance(20);
    Material& m = NewMaterial("Unlit", Color::black());
    AddBox("Wall", {0, 0, 10.5f}, m, {40, 40, 1});
    Draw();
    // The wall's face is 10 units away at the centre: half fogged.
    const Rgba mid = Pixel(kSize / 2, kSize / 2);
    EXPECT_NEAR(mid.r, 128, 4);
}

TEST_F(ToonShading, TransparentMaterialBlendsOverWhatIsBehind) {
    Material& back = NewMaterial("Unlit", {0, 0, 1, 1});
    AddBox("Back", {0, 0, 8}, back, {10, 10, 1});
    Material& glass = NewMaterial("Unlit", {1, 0, 0, 0.5f});
    glass.setTransparent(true);
    AddBox("Glass", {0, 0, 4}, glass, {1, 1, 0.1f});
    Draw();
    EXPECT_TRUE(Near(Pixel(kSize / 2, kSize / 2), {0.5f, 0, 0.5f, 1}, 4));
}

// Every fog mode at the distance where it is half way: the wall's centre is 10 units from the camera.
TEST_F(ToonShading, EachFogModeHalfFogsAtItsHalfWayDistance) {
    struct Case {
        FogMode mode;
        float start, end, density;
    };
    const Case cases[] = {
        {FogMode::Linear, 0, 20, 0},
        {FogMode::Exponential, 0, 0, 0.0693147f},          // e^(-d·10) = 1/2
        {FogMode::ExponentialSquared, 0, 0, 0.0832555f},   // e^(-(d·10)²) = 1/2
    };
    Material& m = NewMaterial("Unlit", Color::black());
    AddBox("Wall", {0, 0, 10.5f}, m, {40, 40, 1});
    RenderSettings::setFog(true);
    RenderSettings::setFogColor(Color::white());
    for (const Case& c : cases) {
        RenderSettings::setFogMode(c.mode);
        RenderSettings::setFogStartDistance(c.start);
        RenderSettings::setFogEndDistance(c.end);
        RenderSettings::setFogDensity(c.density);
        Draw();
        EXPECT_NEAR(Pixel(kSize / 2, kSize / 2).r, 128, 4) << static_cast<int>(c.mode);
    }
    RenderSettings::setFog(false);
    Draw();
    EXPECT_TRUE(Near(Pixel(kSize / 2, kSize / 2), Color::black())) << "fog off";
}

// A slice plane cuts away the part of the object behind it; without one the object is whole.
TEST_F(ToonShading, SlicePlaneCutsAwayTheSideBehindIt) {
    Material& m = NewMaterial("Toon", Color::white());
    m.SetColor("_HColor", kHighlight);
    m.SetColor("_SColor", kHighlight);
    AddBox("Box", {0, 0, 4}, m, Vector3::one() * 1.5f);
    Draw();
    EXPECT_TRUE(Near(Pixel(kSize / 2 - 6, kSize / 2), kHighlight));
    m.SetVector("sliceCentre", {0, 0, 4, 0});
    m.SetVector("sliceNormal", {1, 0, 0, 0});  // keeps +x, the right half
    Draw();
    EXPECT_TRUE(Near(Pixel(kSize / 2 - 6, kSize / 2), Color::black())) << "cut away";
    EXPECT_TRUE(Near(Pixel(kSize / 2 + 6, kSize / 2), kHighlight));
}

}  // namespace
}  // namespace loom::gl
