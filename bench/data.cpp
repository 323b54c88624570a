// Cost of the data layer at the moments the game pays for it: cloning a 200-object template (a level
// piece: every object with a transform and one or two components holding a few fields and a reference)
// with Scene::Instantiate, which runs whenever a level is built; loading a whole scene file (read,
// parse, build, resolve references, wake), which runs once at start; and writing the piece back as a
// template file, which a level editor does on every save. Figures are per clone / per load;
// the frame budget at 60 Hz is 16.67 ms.
#include <benchmark/benchmark.h>

#include <cstdio>
#include <filesystem>
#include <fstream>
#include <string>
#include <unistd.h>

#include "platform/core/Scene.h"
#include "platform/data/AssetDatabase.h"
#include "platform/data/Json.h"
#include "platform/data/Reflect.h"
#include "platform/data/SceneLoader.h"
#include "platform/data/TemplateLoader.h"
#include "platform/data/TemplateWriter.h"

namespace bench {

using namespace loom;

class BenchMover : public Component {
public:
    float speed = 0;
    int lane = 0;
    Color tint;
    Ref<Transform> target;
};

class BenchLink : public Component {
public:
    Ref<GameObject> next;
    std::vector<Vector3> offsets;
};

LOOM_COMPONENT(BenchMover) {
    r.Field("speed", &BenchMover::speed);
    r.Field("lane", &BenchMover::lane);
    r.Field("tint", &BenchMover::tint);
    r.Field("target", &BenchMover::target);
}
LOOM_COMPONENT(BenchLink) {
    r.Field("next", &BenchLink::next);
    r.Field("offsets", &BenchLink::offsets);
}

// The children of a 200-object piece: 20 rows under the root, each with 9 items (the last with 8);
// every object has a mover aimed at its row, every other one also a link to its neighbour. `root` is
// how the file names the root ("." in a template), `prefix` what paths start with.
constexpr int kRows = 20;
std::string ObjectList(const char* root, const char* rootPrefix) {
    std::string rows;
    for (int r = 0; r < kRows; ++r) {
        const int count = r == kRows - 1 ? 8 : 9;
        std::string items;
        for (int i = 0; i < count; ++i) {
            std::string components = fmt::format(
                R"({{"type": "BenchMover", "speed": {}, "lane": {}, "tint": "#FF8800FF", "target": {{"ref": "{}Row{}"}}}})",
                i * 0.5, i % 3 - 1, rootPrefix, r);
            if (i % 2 == 0)
                components += fmt::format(R"(, {{"type": "BenchLink", "next": {{"ref": "{}Row{}/Item{}"}}, "offsets": [[0, 1, 0], [1, 0, 0]]}})",
                                          rootPrefix, r, (i + 1) % count);
            items += fmt::format(R"({}{{"name": "Item{}", "position": [{}, 0, {}], "components": [{}]}})",
                                 i ? ", " : "", i, i, r, components);
        }
        rows += fmt::format(R"({}{{"name": "Row{}", "rotation": [0, {}, 0], "components": [{{"type": "BenchMover", "target": {{"ref": "{}"}}}}], "children": [{}]}})",
                            r ? ", " : "", r, r * 10, root, items);
    }
    return rows;
}

std::string TemplateText() {
    return fmt::format(R"({{"name": "Piece", "components": [{{"type": "BenchLink", "next": {{"ref": "Row0"}}}}], "children": [{}]}})",
                       ObjectList(".", ""));
}

void BM_InstantiateTemplate200(benchmark::State& state) {
    AssetDatabase db(std::filesystem::temp_directory_path());
    GameObject* piece = TemplateLoader::LoadText(db, TemplateText(), "Piece.json", db.templates());
    Scene scene("Game");
    for (auto _ : state) {
        GameObject* clone = scene.Instantiate(*piece);
        benchmark::DoNotOptimize(clone);
        state.PauseTiming();
        scene.Destroy(clone);
        scene.FlushDestroys();
        state.ResumeTiming();
    }
    int objects = 1;
    for (Transform* row : piece->transform()->children()) objects += 1 + row->childCount();
    state.counters["objects"] = objects;
}
BENCHMARK(BM_InstantiateTemplate200)->Unit(benchmark::kMicrosecond);

// Writing the 200-object piece back to text (every field, references by path).
void BM_WriteTemplate200(benchmark::State& state) {
    AssetDatabase db(std::filesystem::temp_directory_path());
    GameObject* piece = TemplateLoader::LoadText(db, TemplateText(), "Piece.json", db.templates());
    std::size_t bytes = 0;
    for (auto _ : state) {
        std::string text = TemplateWriter::Write(*piece, db, "Piece.json");
        bytes = text.size();
        benchmark::DoNotOptimize(text);
    }
    state.counters["bytes"] = static_cast<double>(bytes);
}
BENCHMARK(BM_WriteTemplate200)->Unit(benchmark::kMicrosecond);

// The same 200 objects as a scene file on disk (the ref paths start with the root's name).
void BM_LoadSceneFile200(benchmark::State& state) {
    namespace fs = std::filesystem;
    fs::path root = fs::temp_directory_path() / fmt::format("loom_bench_data_{}", getpid());
    fs::create_directories(root / "scenes");
    std::string text = fmt::format(
        R"({{"name": "Bench", "objects": [{{"name": "Piece", "components": [{{"type": "BenchLink", "next": {{"ref": "Piece/Row0"}}}}], "children": [{}]}}]}})",
        ObjectList("Piece", "Piece/"));
    std::ofstream(root / "scenes/Bench.json") << text;
    AssetDatabase db(root);
    for (auto _ : state) {
        auto scene = SceneLoader::Load(db, "scenes/Bench.json");
        benchmark::DoNotOptimize(scene.get());
        state.PauseTiming();
        scene.reset();
        state.ResumeTiming();
    }
    state.counters["bytes"] = static_cast<double>(text.size());
    fs::remove_all(root);
}
BENCHMARK(BM_LoadSceneFile200)->Unit(benchmark::kMicrosecond);

// Parsing alone, for how the load splits between JSON and building.
void BM_ParseSceneText200(benchmark::State& state) {
    std::string text = fmt::format(R"({{"name": "Bench", "objects": [{{"name": "Piece", "children": [{}]}}]}})", ObjectList("Piece", "Piece/"));
    for (auto _ : state) {
        Json j = ParseJson(text, "Bench.json");
        benchmark::DoNotOptimize(j);
    }
}
BENCHMARK(BM_ParseSceneText200)->Unit(benchmark::kMicrosecond);

}  // namespace bench

