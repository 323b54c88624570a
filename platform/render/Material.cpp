// Material: the ids of the main colour and texture, the "materials/*.json" asset kind and the codec of
// material fields. A material file:
//   {"shader": "Toon", "transparent": false, "renderQueue": 2000,
//    "floats": {"_RimMin": 0.75}, "colors": {"_Color": "#FF8040FF", "_RimColor": [1, 0.75, 0.75, 1]},
//    "vectors": {"sliceNormal": [0, 0, -1, 0]}, "textures": {"_MainTex": "textures/Hair0.png"}}
// Every key is optional; the shader defaults to "Standard", the queue to the transparent flag's.
#include "platform/render/Material.h"

#include <filesystem>

#include "platform/data/AssetDatabase.h"
#include "platform/data/FieldCodec.h"
#include "platform/data/Json.h"
#include "platform/data/LoadContext.h"
#include "platform/render/Texture.h"

namespace loom {

int Material::ColorId() {
    static const int id = PropertyName::ToId("_Color");
    return id;
}

int Material::MainTexId() {
    static const int id = PropertyName::ToId("_MainTex");
    return id;
}

namespace {

// Calls read(name, value) for each entry of the object under `key`, with the pointer on the entry.
template <typename F>
void EachEntry(const Json& file, const char* key, LoadContext& ctx, F read) {
    auto it = file.find(key);
    if (it == file.end()) return;
    auto at = ctx.At(key);
    if (!it->is_object()) ctx.Expected("an object of property names to values", *it);
    for (auto e = it->begin(); e != it->end(); ++e) {
        auto entry = ctx.At(e.key());
        read(e.key(), e.value());
    }
}

std::unique_ptr<Material> LoadMaterial(AssetDatabase& db, const std::string& path) {
    if (!db.Exists(path)) return nullptr;
    const Json& j = AsJson(db.LoadJson(path));
    LoadContext ctx(&db, db.DisplayName(path));
    if (!j.is_object()) ctx.Expected("a material object {\"shader\": ..., \"colors\": {...}, ...}", j);
    ctx.CheckKeys(j, {"shader", "transparent", "renderQueue", "floats", "colors", "vectors", "textures"}, "a material");

    auto m = std::make_unique<Material>();
    m->setName(std::filesystem::path(path).stem().string());
    if (auto it = j.find("shader"); it != j.end()) {
        auto at = ctx.At("shader");
        std::string shader;
        FieldCodec<std::string>::Load(AsValue(*it), shader, ctx);
        if (shader.empty()) ctx.Expected("a shader name", *it);
        m->setShader(std::move(shader));
    }
    if (auto it = j.find("transparent"); it != j.end()) {
        auto at = ctx.At("transparent");
        bool t = false;
        FieldCodec<bool>::Load(AsValue(*it), t, ctx);
        m->setTransparent(t);
    }
    if (auto it = j.find("renderQueue"); it != j.end()) {
        auto at = ctx.At("renderQueue");
        int q = 0;
        FieldCodec<int>::Load(AsValue(*it), q, ctx);
        if (q < 0) ctx.Expected("a render queue of 0 or more", *it);
        m->setRenderQueue(q);
    }
    EachEntry(j, "floats", ctx, [&](const std::string& name, const Json& v) {
        float f = 0;
        FieldCodec<float>::Load(AsValue(v), f, ctx);
        m->SetFloat(name, f);
    });
    EachEntry(j, "colors", ctx, [&](const std::string& name, const Json& v) {
        Color c;
        FieldCodec<Color>::Load(AsValue(v), c, ctx);
        m->SetColor(name, c);
    });
    EachEntry(j, "vectors", ctx, [&](const std::string& name, const Json& v) {
        Vector4 vec;
        FieldCodec<Vector4>::Load(AsValue(v), vec, ctx);
        m->SetVector(name, vec);
    });
    EachEntry(j, "textures", ctx, [&](const std::string& name, const Json& v) {
        if (v.is_null()) {
            m->SetTexture(name, nullptr);
            return;
        }
        if (!v.is_string()) ctx.Expected("a texture path such as \"textures/Hair0.png\", or null", v);
        m->SetTexture(name, db.Load<Texture>(v.get_ref<const std::string&>(), &ctx));
    });
    return m;
}

const bool kMaterialKind = [] {
    AssetDatabase::RegisterKind<Material>("materials/", &LoadMaterial);
    return true;
}();

}  // namespace

}  // namespace loom
