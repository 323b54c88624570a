// Writing field values: each codec writes the shape it reads back to the same value, and a value that
// could not be read back the same fails with the file and the pointer of the value.
#include <gtest/gtest.h>

#include <cmath>
#include <functional>
#include <limits>
#include <string>
#include <vector>

#include "Probes.h"
#include "platform/animation/AnimationCurve.h"
#include "platform/data/DataError.h"
#include "platform/data/FieldCodec.h"
#include "platform/data/Json.h"
#include "platform/data/LoadContext.h"
#include "platform/data/SaveContext.h"

namespace loom::test {
namespace {

// Has neither LOOM_STRUCT nor a FieldCodec of its own; saving it still compiles and fails only
// when it runs.
struct Unregistered {
    int a = 0;
};

// Returns compact JSON without spaces, which is why the expected texts have none. The context has
// no database, so only values that can be written without one fit here.
template <typename T>
std::string Saved(const T& value) {
    SaveContext ctx(nullptr, "probe.json");
    Json j;
    FieldCodec<T>::Save(value, AsValue(j), ctx);
    return j.dump();
}

// Reads `text` as a T and writes it again.
template <typename T>
std::string Reread(const std::string& text) {
    LoadContext load(nullptr, "probe.json");
    T value{};
    // The parsed JSON is a temporary that lives until the end of this statement, long enough for
    // Load to copy what it needs into value.
    FieldCodec<T>::Load(AsValue(Json::parse(text)), value, load);
    return Saved(value);
}

// Hides T behind one function type so that rows of different types fit in one array. The value is
// captured by copy, and nothing is saved until the row's function is called. The pair holds the
// first text and the text after one read and a second write.
template <typename T>
std::function<std::pair<std::string, std::string>()> Case(T value) {
    return [value] {
        std::string text = Saved(value);
        return std::make_pair(text, Reread<T>(text));
    };
}

TEST(SaveTest, EachCodecWritesWhatReadsBackTheSame) {
    struct Row {
        const char* what;
        std::function<std::pair<std::string, std::string>()> save;
        const char* written;
    };
    // Some values are picked to expose lost precision: 9007199254740993 is 2^53 + 1, which a
    // double would round to 9007199254740992. Others fix the order of parts: Color32(255, 128, 0,
    // 64) becomes FF, 80, 00, 40, with alpha last.
    const Row rows[] = {
        {"bool", Case(true), "true"},
        {"int", Case(-3), "-3"},
        {"uint8", Case<std::uint8_t>(255), "255"},
        {"int64 beyond a double", Case<std::int64_t>(9007199254740993), "9007199254740993"},
        {"float, shortest", Case(0.1f), "0.1"},
        {"float, tiny", Case(1e-7f), "1e-07"},
        {"double", Case(0.1), "0.1"},
        {"string", Case(std::string("Örgü \"top\"")), R"("Örgü \"top\"")"},
        {"enum class, by name", Case(MoveType::Swing), R"("Swing")"},
        {"plain enum, by name", Case(LaneLeft), R"("LaneLeft")"},
        {"Vector2", Case(Vector2(1, -2.5f)), "[1.0,-2.5]"},
        {"Vector3", Case(Vector3(0.5f, 0, 84)), "[0.5,0.0,84.0]"},
        {"Vector4", Case(Vector4(0, 0, -1, 0)), "[0.0,0.0,-1.0,0.0]"},
        {"Quaternion, as four numbers", Case(Quaternion::Euler(0, 90, 0)), "[0.0,0.70710677,0.0,0.70710677]"},
        {"Color, as an array", Case(Color(1, 0.5f, 0, 1)), "[1.0,0.5,0.0,1.0]"},
        {"Color32, as hex", Case(Color32(255, 128, 0, 64)), R"("#FF800040")"},
        {"Rect", Case(Rect(1, 2, 3, 4)), "[1.0,2.0,3.0,4.0]"},
        {"Bounds", Case(Bounds(Vector3(0, 1, 0), Vector3(2, 3, 4))), R"({"center":[0.0,1.0,0.0],"size":[2.0,3.0,4.0]})"},
        {"vector", Case(std::vector<Vector3>{{1, 2, 3}, {4, 5, 6}}), "[[1.0,2.0,3.0],[4.0,5.0,6.0]]"},
        {"empty vector", Case(std::vector<int>{}), "[]"},
        {"vector<bool>", Case(std::vector<bool>{true, false}), "[true,false]"},
        {"array", Case(std::array<int, 3>{1, 2, 3}), "[1,2,3]"},
        {"struct", Case(ColorPair{Color(1, 0, 0, 1), Color(0, 1, 0, 1), nullptr}),
         R"({"color":[1.0,0.0,0.0,1.0],"rim":[0.0,1.0,0.0,1.0],"owner":null})"},
        {"curve: flat keys as pairs, others with tangents", Case(AnimationCurve{{0, 1}, {1, 2, 0.5f, -0.5f}}),
         "[[0.0,1.0],[1.0,2.0,0.5,-0.5]]"},
        {"null reference", Case(Ref<GameObject>()), "null"},
        {"null asset", Case<Palette*>(nullptr), "null"},
    };
    for (const Row& row : rows) {
        // The first check pins the exact text. The second compares the two writes, so it still
        // tells whether the round trip is stable when the first one fails.
        auto [written, again] = row.save();
        EXPECT_EQ(written, row.written) << row.what;
        EXPECT_EQ(again, written) << row.what << " read back and written again";
    }
}

// The message of writing `value` under the key "field".
template <typename T>
std::string SaveError(const T& value) {
    SaveContext ctx(nullptr, "probe.json");
    // Held in a named variable so that the key stays in place while Save runs; the expected
    // messages start their pointer with /field because of it.
    auto at = ctx.At("field");
    Json j;
    try {
        FieldCodec<T>::Save(value, AsValue(j), ctx);
    } catch (const DataError& e) {
        return e.what();
    }
    // Matches none of the expected messages, so a save that wrongly succeeds fails the test.
    return "no error";
}

TEST(SaveTest, ValuesThatWouldNotReadBackTheSameFailNamingTheField) {
    EXPECT_EQ(SaveError(std::numeric_limits<float>::quiet_NaN()),
              "probe.json: /field: nan cannot be written: data files hold finite numbers");
    // The first element is finite and passes, so the pointer names index 1, the element at fault,
    // and not the whole vector.
    EXPECT_EQ(SaveError(std::vector<double>{1, INFINITY}),
              "probe.json: /field/1: inf cannot be written: data files hold finite numbers");
    // MoveType names only 0 to 3. The cast itself is valid because an enum class is stored as an
    // int by default, so 7 reaches the codec unchanged.
    EXPECT_EQ(SaveError(static_cast<MoveType>(7)),
              "probe.json: /field: MoveType has no named value 7, so it cannot be read back");
    EXPECT_EQ(SaveError(Unregistered{}),
              "probe.json: /field: Unregistered cannot be written (no LOOM_STRUCT or FieldCodec for it)");
    // A local object has an address but no asset path behind it. A null pointer is different: the
    // table above expects it to be written as null.
    Palette notAnAsset;
    EXPECT_EQ(SaveError(&notAnAsset),
              "probe.json: /field: the Palette it holds was not loaded from an asset file, so it cannot be named");
}

}  // namespace
}  // namespace loom::test
