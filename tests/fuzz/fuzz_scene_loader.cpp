// Fuzzing the data loaders: arbitrary bytes are fed in as a scene file and as a template file (whose
// root is then cloned into a running scene). Every input must end in a loaded scene or one DataError;
// a crash, a leak, undefined behaviour or any other exception is a bug, and so is a template that loads
// but is not written back to a text that loads to the same text again. The components below carry one
// field of every kind the loader reads; the assets folder next to this file holds templates that the
// inputs may instance or refer to (including a loop), and a typed asset kind.
#include <cstddef>
#include <cstdint>
#include <cstdio>
#include <cstdlib>
#include <string>
#include <string_view>

#include "platform/core/Log.h"
#include "platform/core/Scene.h"
#include "platform/data/AssetDatabase.h"
#include "platform/data/AssetPointerCodec.h"
#include "platform/data/DataError.h"
#include "platform/data/LoadContext.h"
#include "platform/data/Reflect.h"
#include "platform/data/SceneLoader.h"
#include "platform/data/TemplateLoader.h"
#include "platform/data/TemplateWriter.h"

namespace fuzz {
using namespace loom;

enum class Mode { Walk, Run, Fly };

// A typed asset, read from things/*.json.
struct Thing {
    std::vector<float> values;
};
}  // namespace fuzz

template <>
struct loom::FieldCodec<fuzz::Thing*> : loom::AssetPointerCodec<fuzz::Thing> {};

namespace fuzz {
using namespace loom;

struct Stop {
    Color color;
    Ref<GameObject> owner;
    std::vector<Ref<Transform>> path;
};

class Base : public Component {
public:
    float radius = 0;
    virtual int Sides() const = 0;
};

class Shape final : public Base {
public:
    int sides = 3;
    int Sides() const override { return sides; }
};

class Probe final : public Component {
public:
    bool b = false;
    int i = 0;
    std::int64_t l = 0;
    std::uint8_t u8 = 0;
    unsigned u = 0;
    float f = 0;
    double d = 0;
    std::string s;
    Mode mode = Mode::Walk;
    Vector2 v2;
    Vector3 v3;
    Vector4 v4;
    Quaternion q;
    Color c;
    Color32 c32;
    Rect rect;
    Bounds bounds;
    std::vector<Stop> stops;
    std::vector<bool> flags;
    std::array<float, 2> pair{};
    Ref<GameObject> go;
    Ref<Transform> tr;
    Ref<Probe> probe;
    Ref<Base> base;
    Ref<Shape> shape;
    Thing* thing = nullptr;

    // Touch what the references point at, so a stale one shows up under the sanitizers.
    void Awake() override {
        if (go) sum += go->name().size();
        if (tr) sum += static_cast<std::size_t>(tr->childCount());
        if (probe) sum += probe->s.size();
        if (base) sum += static_cast<std::size_t>(base->Sides());
        for (const Stop& stop : stops)
            for (const auto& t : stop.path)
                if (t) sum += t->name().size();
        if (thing) sum += thing->values.size();
    }
    static inline std::size_t sum = 0;
};

LOOM_ENUM(Mode, Walk, Run, Fly)
LOOM_STRUCT(Stop) {
    r.Field("color", &Stop::color);
    r.Field("owner", &Stop::owner);
    r.Field("path", &Stop::path);
}
LOOM_COMPONENT(Base) { r.Field("radius", &Base::radius); }
LOOM_COMPONENT(Shape) {
    r.Base<Base>();
    r.Field("sides", &Shape::sides);
}
LOOM_COMPONENT(Probe) {
    r.Field("b", &Probe::b);
    r.Field("i", &Probe::i);
    r.Field("l", &Probe::l);
    r.Field("u8", &Probe::u8);
    r.Field("u", &Probe::u);
    r.Field("f", &Probe::f);
    r.Field("d", &Probe::d);
    r.Field("s", &Probe::s);
    r.Field("mode", &Probe::mode);
    r.Field("v2", &Probe::v2);
    r.Field("v3", &Probe::v3);
    r.Field("v4", &Probe::v4);
    r.Field("q", &Probe::q);
    r.Field("c", &Probe::c);
    r.Field("c32", &Probe::c32);
    r.Field("rect", &Probe::rect);
    r.Field("bounds", &Probe::bounds);
    r.Field("stops", &Probe::stops);
    r.Field("flags", &Probe::flags);
    r.Field("pair", &Probe::pair);
    r.Field("go", &Probe::go);
    r.Field("tr", &Probe::tr);
    r.Field("probe", &Probe::probe);
    r.Field("base", &Probe::base);
    r.Field("shape", &Probe::shape);
    r.Field("thing", &Probe::thing);
}

AssetDatabase& Assets() {
    static AssetDatabase* db = [] {
        Log::SetConsole(Log::ConsoleMode::Silent);
        AssetDatabase::RegisterKind<Thing>("things/", [](AssetDatabase& a, const std::string& path) -> std::unique_ptr<Thing> {
            if (!a.Exists(path)) return nullptr;
            LoadContext ctx(&a, a.DisplayName(path));
            auto thing = std::make_unique<Thing>();
            FieldCodec<std::vector<float>>::Load(a.LoadJson(path), thing->values, ctx);
            return thing;
        });
        return new AssetDatabase(LOOM_FUZZ_ASSETS);
    }();
    return *db;
}

// Whatever loads is written back, and the written text loads to objects that write the same text.
void ExpectWrittenBack(loom::AssetDatabase& db, const loom::GameObject& root, loom::Scene& templates) {
    using namespace loom;
    std::string first, second;
    try {
        first = TemplateWriter::Write(root, db, "fuzz.json");
        second = TemplateWriter::Write(*TemplateLoader::LoadText(db, first, "written.json", templates), db, "fuzz.json");
    } catch (const DataError& e) {
        std::fprintf(stderr, "a loaded template could not be written back: %s\n%s\n", e.what(), first.c_str());
        std::abort();
    }
    if (first != second) {
        std::fprintf(stderr, "written twice, the texts differ:\n%s\n%s\n", first.c_str(), second.c_str());
        std::abort();
    }
}

}  // namespace fuzz

extern "C" int LLVMFuzzerTestOneInput(const std::uint8_t* data, std::size_t size) {
    using namespace loom;
    AssetDatabase& db = fuzz::Assets();
    std::string_view text(reinterpret_cast<const char*>(data), size);
    {
        Scene scene("Fuzz");
        try {
            SceneLoader::LoadText(db, text, "fuzz.json", scene);
        } catch (const DataError&) {
        }
        scene.FlushDestroys();
    }
    {
        // As a template: built into a scene that never runs, then cloned into one that does.
        Scene templates("FuzzTemplates");
        templates.BeginBatch();
        try {
            GameObject* root = TemplateLoader::LoadText(db, text, "fuzz.json", templates);
            fuzz::ExpectWrittenBack(db, *root, templates);
            Scene game("FuzzGame");
            game.Instantiate(*root);
            game.Instantiate(*root, Vector3(1, 2, 3), Quaternion::identity());
        } catch (const DataError&) {
        }
    }
    return 0;
}
