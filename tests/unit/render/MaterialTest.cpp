// Materials and property blocks: a fresh block replaces what a renderer had, material instances leave
// the shared asset alone, and material files load with clear errors.
#include <gtest/gtest.h>

#define STB_IMAGE_WRITE_STATIC
#define STB_IMAGE_WRITE_IMPLEMENTATION
#include <stb_image_write.h>

#include "RenderFixture.h"
#include "platform/core/GameObject.h"
#include "platform/core/Scene.h"
#include "platform/data/AssetDatabase.h"
#include "platform/data/DataError.h"
#include "platform/core/Log.h"
#include "platform/render/Material.h"
#include "platform/render/MaterialPropertyBlock.h"
#include "platform/render/MeshFilter.h"
#include "platform/render/MeshLibrary.h"
#include "platform/render/MeshRenderer.h"
#include "platform/render/Texture.h"

namespace loom::test {
namespace {

// Checks who owns which values when renderers, materials and asset files meet. Property blocks are
// copied in and out of a renderer as a whole, while materials are held by pointer and copied only
// once a renderer is asked for its own instances. The asset tests write JSON and pictures into a
// scratch folder, load them through an AssetDatabase and compare the results, including that one
// path gives one shared object. Wrong values must throw a DataError that names the place, whereas
// an unusable picture only costs a log line.
TEST(PropertyBlock, AFreshBlockReplacesEverythingTheRendererHad) {
    Scene scene;
    auto* r = scene.CreateGameObject("Prop")->AddComponent<MeshRenderer>();

    MaterialPropertyBlock four;
    four.SetColor("_Color", Color::red());
    four.SetColor("_HColor", Color::red());
    four.SetColor("_SColor", {0.6f, 0, 0, 1});
    four.SetFloat("_RimMin", 0.5f);
    r->SetPropertyBlock(four);
    four.SetColor("_Color", Color::blue());  // the renderer took a copy
    MaterialPropertyBlock read;
    r->GetPropertyBlock(read);
    EXPECT_EQ(read.GetColor("_Color"), Color::red());

    MaterialPropertyBlock single;
    single.SetColor("_Color", Color::green());
    r->SetPropertyBlock(single);  // the single-colour setter: what the four-colour one set is gone
    // This key exists only in the reading block. It has to be gone after the next call, which
    // shows that the contents are replaced and not merged.
    read.SetFloat("_Unrelated", 3);  // GetPropertyBlock replaces the block's contents too
    r->GetPropertyBlock(read);
    EXPECT_EQ(read.GetColor("_Color"), Color::green());
    EXPECT_FALSE(read.HasProperty("_HColor"));
    EXPECT_FALSE(read.HasProperty("_SColor"));
    EXPECT_FALSE(read.HasProperty("_RimMin"));
    EXPECT_FALSE(read.HasProperty("_Unrelated"));

    // Setting an empty block is the way to remove the override: the renderer then reports having
    // none.
    r->SetPropertyBlock(MaterialPropertyBlock());
    EXPECT_FALSE(r->HasPropertyBlock());
}

TEST(MaterialInstance, ChangingAnInstanceLeavesTheSharedAssetAndOtherRenderers) {
    // Declared before the scene, so they are destroyed after it. The renderers hold plain pointers
    // to these materials.
    Material dress("Toon"), body("Toon");
    dress.setName("Dress");
    dress.setColor(Color::white());
    Scene scene;
    auto* mine = scene.CreateGameObject("Mine")->AddComponent<MeshRenderer>();
    auto* other = scene.CreateGameObject("Other")->AddComponent<MeshRenderer>();
    mine->sharedMaterials = {&dress, nullptr, &body};
    other->setSharedMaterial(&dress);

    // This has to be checked before materials() is called, because that call swaps the copies into
    // the slots.
    EXPECT_EQ(mine->sharedMaterial(), &dress);  // no copy yet
    // Asking for materials() copies each filled slot once and keeps the copies in the renderer.
    const std::vector<Material*> instances = mine->materials();
    ASSERT_EQ(instances.size(), 3u);
    EXPECT_NE(instances[0], &dress);
    EXPECT_EQ(instances[1], nullptr);  // an empty slot stays empty
    EXPECT_NE(instances[2], &body);
    EXPECT_EQ(instances[0]->name(), "Dress (Instance)");
    EXPECT_EQ(instances[0]->shader(), "Toon");
    // If a later call copied again, a colour set through an earlier pointer would no longer reach
    // what the renderer holds.
    EXPECT_EQ(mine->material(), instances[0]);  // later calls hand out the same instances
    EXPECT_EQ(mine->materials(), instances);

    instances[0]->setColor(Color::red());
    instances[2]->SetFloat("_RimMin", 0.25f);
    EXPECT_EQ(dress.color(), Color::white());
    // The property was new to the instance, so the shared material must lack it altogether, not
    // merely hold another value.
    EXPECT_FALSE(body.HasProperty("_RimMin"));
    EXPECT_EQ(other->sharedMaterial(), &dress);
    EXPECT_EQ(mine->sharedMaterial(), instances[0]);  // the slot now holds the instance
}

// A 2 × 1 PNG: red on the left, blue on the right.
void WritePng(const std::filesystem::path& file) {
    // Four bytes a pixel, in the order red, green, blue, alpha. The 8 passed as the last argument
    // below is the length of a row: 2 pixels of 4 bytes.
    const unsigned char pixels[] = {255, 0, 0, 255, 0, 0, 255, 255};
    // A failed ASSERT returns from this helper only; the calling test runs on.
    ASSERT_TRUE(stbi_write_png(file.string().c_str(), 2, 1, 4, pixels, 8));
}

TEST(MaterialAsset, LoadsEveryKindOfValueAndIsSharedByEveryFieldThatNamesIt) {
    ScratchAssets assets;
    // The PNG writer does not create folders, unlike ScratchAssets::Write, so this one must exist
    // first.
    std::filesystem::create_directories(assets.root() / "textures");
    WritePng(assets.root() / "textures/Hair0.png");
    assets.Write("materials/Toon.json", R"({"shader": "Toon", "transparent": true,
        "floats": {"_RimMin": 0.75}, "colors": {"_Color": "#FF000080", "_RimColor": [1, 0.75, 0.75]},
        "vectors": {"sliceNormal": [0, 0, -1, 0]}, "textures": {"_MainTex": "textures/Hair0.png"}})");
    assets.Write("prefabs/Prop.json", R"({"name": "Prop", "components": [
        {"type": "MeshFilter", "mesh": {"asset": "meshes/Cube"}},
        {"type": "MeshRenderer", "materials": [{"asset": "materials/Toon.json"}, null]}]})");
    AssetDatabase db(assets.root());

    Material* toon = db.Load<Material>("materials/Toon.json");
    EXPECT_EQ(toon->name(), "Toon");
    EXPECT_EQ(toon->shader(), "Toon");
    // The file gives no renderQueue; the transparent flag alone moves the material to this queue.
    EXPECT_EQ(toon->renderQueue(), Material::kTransparentQueue);
    EXPECT_FLOAT_EQ(toon->GetFloat("_RimMin"), 0.75f);
    // The last two hex digits are the alpha: 80 is 128, so 128 / 255, about 0.5.
    EXPECT_EQ(toon->color(), Color(1, 0, 0, 128 / 255.0f));
    // The file lists three numbers for this colour, and the alpha is filled in as 1.
    EXPECT_EQ(toon->GetColor("_RimColor"), Color(1, 0.75f, 0.75f, 1));
    EXPECT_EQ(toon->GetVector("sliceNormal"), Vector4(0, 0, -1, 0));
    Texture* hair = toon->mainTexture();
    ASSERT_NE(hair, nullptr);
    EXPECT_EQ(hair->width(), 2);
    // Pixel 1 of the only row is the right one, blue. With a single row the check does not depend
    // on whether row 0 is the top or the bottom.
    EXPECT_EQ(hair->GetPixel32(1, 0), Color32(0, 0, 255, 255));
    // Loading the picture by its own path gives the object the material already holds, not a
    // second copy.
    EXPECT_EQ(db.Load<Texture>("textures/Hair0.png"), hair);

    GameObject* prop = db.LoadTemplate("prefabs/Prop.json");
    // No mesh file was written to the folder: a name under meshes/ is looked up in the mesh
    // library.
    EXPECT_EQ(prop->GetComponent<MeshFilter>()->sharedMesh, MeshLibrary::Get("Cube"));
    const auto& slots = prop->GetComponent<MeshRenderer>()->sharedMaterials;
    ASSERT_EQ(slots.size(), 2u);
    EXPECT_EQ(slots[0], toon);
    // The null in the prefab keeps its place as an empty slot instead of being dropped.
    EXPECT_EQ(slots[1], nullptr);
}

TEST(MaterialAsset, BadFilesNameTheFileAndTheValue) {
    struct Case {
        const char* file;
        const char* text;
        const char* where;
        const char* expected;
    };
    const Case cases[] = {
        {"materials/A.json", R"({"shader": "Toon", "color": {}})", "/color",
         "unknown key in a material; expected one of: shader, transparent, renderQueue, floats, colors, vectors, "
         "textures"},
        {"materials/B.json", R"({"colors": {"_Color": "red"}})", "/colors/_Color", ""},
        {"materials/C.json", R"({"floats": {"_RimMin": "high"}})", "/floats/_RimMin", ""},
        {"materials/E.json", R"({"textures": {"_MainTex": "materials/A.json"}})", "/textures/_MainTex",
         "\"materials/A.json\" is not a Texture asset; those are under textures/"},
    };
    ScratchAssets assets;
    // All files are written before any is loaded, so A.json is present when E.json names it as a
    // texture.
    for (const Case& c : cases) assets.Write(c.file, c.text);
    for (const Case& c : cases) {
        // A new database for each case, so nothing loaded or failed earlier can affect the next.
        AssetDatabase db(assets.root());
        try {
            db.Load<Material>(c.file);
            // Records the failure without leaving the test, so the remaining cases still run.
            ADD_FAILURE() << c.file << " loaded";
        } catch (const DataError& e) {
            EXPECT_EQ(e.file(), assets.Name(c.file)) << e.what();
            EXPECT_EQ(e.where(), c.where) << e.what();
            if (*c.expected) {
                EXPECT_EQ(e.expected(), c.expected);
            }
        }
    }
}

// A picture is something the game can do without: a missing or damaged one is said once and left out.
TEST(MaterialAsset, AMissingOrDamagedPictureIsLeftOutWithOneLine) {
    ScratchAssets assets;
    assets.Write("materials/D.json", R"({"textures": {"_MainTex": "textures/None.png"}})");
    assets.Write("materials/F.json", R"({"textures": {"_MainTex": "textures/Bad.png"}})");
    assets.Write("materials/G.json", R"({"textures": {"_MainTex": "textures/Bad.png"}})");
    assets.Write("textures/Bad.png", "not a picture");
    AssetDatabase db(assets.root());
    // The log record is shared by the whole process and may hold lines from earlier tests.
    Log::ClearRecord();
    for (const char* file : {"materials/D.json", "materials/F.json", "materials/G.json"}) {
        Material* m = db.Load<Material>(file);
        ASSERT_NE(m, nullptr) << file;
        EXPECT_EQ(m->mainTexture(), nullptr) << file;
    }
    // Three loads give two lines: one for None.png, and one for Bad.png although F and G both use
    // it. The check is an ASSERT because the entries are indexed next.
    ASSERT_EQ(Log::Record().size(), 2u);
    EXPECT_EQ(Log::Record()[0].text, assets.Name("textures/None.png") + ": missing Texture asset; the game goes on without it");
    EXPECT_EQ(Log::Record()[1].text,
              assets.Name("textures/Bad.png") + ": cannot decode image: unknown image type; the game goes on without it");
}

TEST(MeshAsset, AnUnknownMeshNamesWhatTheLibraryHas) {
    ScratchAssets assets;
    assets.Write("prefabs/Bad.json", R"({"name": "Bad", "components": [
        {"type": "MeshFilter", "mesh": {"asset": "meshes/Cub"}}]})");
    AssetDatabase db(assets.root());
    try {
        db.LoadTemplate("prefabs/Bad.json");
        FAIL() << "loaded";
    } catch (const DataError& e) {
        // The path leads through the prefab's JSON to the exact value: the first component, its
        // mesh, and the asset name inside that.
        EXPECT_EQ(e.where(), "/components/0/mesh/asset");
        // Only the start of the message and one known name are compared, since
        // MeshLibrary::Register can add names to the list.
        EXPECT_TRUE(e.expected().starts_with("no mesh \"Cub\" in the mesh library; it has ")) << e.what();
        EXPECT_NE(e.expected().find("Cube"), std::string::npos);
    }
}

}  // namespace
}  // namespace loom::test
