// Fuzzing the game scene: arbitrary bytes are loaded as the game's scene file (with the shipped assets
// folder behind it, so its templates, levels and materials are real) and, when the scene loads, played
// by the bot for a few hundred headless frames from a fresh store in memory. Every input must end in
// one DataError at load or in frames that run; a crash, a hang, a leak, undefined behaviour or any other
// exception is a bug. Seeds: tests/fuzz/corpus_game (the shipped scene and a smaller, reordered one).
//
// Byte mutations alone break the JSON or a field's type almost every time, so the scene is refused at load
// and the game never plays. A custom mutator therefore mostly mutates the document's values: a number
// becomes an edge value, a string another string of the file, an array loses, doubles or swaps entries,
// an object loses a key or takes one from another object. One mutation in eight stays a byte mutation,
// so the parser's own edge cases are still reached.
//
//   fuzz_game_scene -max_len=16384 -timeout=30 NEW_DIR tests/fuzz/corpus_game
#include <unistd.h>

#include <cstddef>
#include <cstdint>
#include <cstdio>
#include <cstring>
#include <filesystem>
#include <limits>
#include <memory>
#include <nlohmann/json.hpp>
#include <random>
#include <string>
#include <vector>

#include "game/bot/Bot.h"
#include "game/flow/GameSession.h"
#include "platform/core/Application.h"
#include "platform/core/Log.h"
#include "platform/storage/MemoryKeyValueStore.h"
#include "tests/support/GameRun.h"

namespace {

constexpr int kFrames = 300;

// The scene is read from a file, as the program reads --scene; one file per fuzzing process.
const std::filesystem::path& ScenePath() {
    static const std::filesystem::path path =
        std::filesystem::temp_directory_path() / ("loomline-fuzz-scene-" + std::to_string(getpid()) + ".json");
    return path;
}

using Json = nlohmann::json;

void Collect(Json& node, std::vector<Json*>& all, std::vector<std::string>& strings) {
    all.push_back(&node);
    if (node.is_string()) strings.push_back(node.get<std::string>());
    if (node.is_array() || node.is_object())
        for (Json& child : node) Collect(child, all, strings);
}

void MutateValue(Json& node, Json& root, const std::vector<std::string>& strings, std::mt19937& rng) {
    auto pick = [&rng](std::size_t n) { return std::uniform_int_distribution<std::size_t>(0, n - 1)(rng); };
    if (node.is_number()) {
        const double edges[] = {0, 1, -1, 2, 11, 12, 255, -666, 1e6, -1e6, 1e30, -1e30, 0.5,
                                static_cast<double>(std::numeric_limits<int>::max()),
                                static_cast<double>(std::numeric_limits<int>::min())};
        const double v = node.get<double>();
        switch (pick(4)) {
            case 0: node = edges[pick(std::size(edges))]; break;
            case 1: node = node.is_number_integer() ? Json(node.get<std::int64_t>() + 1) : Json(v * 2); break;
            case 2: node = node.is_number_integer() ? Json(node.get<std::int64_t>() - 1) : Json(-v); break;
            default: node = static_cast<std::int64_t>(pick(16)); break;
        }
    } else if (node.is_string()) {
        if (!strings.empty() && pick(3) != 0) node = strings[pick(strings.size())];
        else node = node.get<std::string>().substr(0, pick(node.get<std::string>().size() + 1));
    } else if (node.is_boolean()) {
        node = !node.get<bool>();
    } else if (node.is_array() && !node.empty()) {
        const std::size_t i = pick(node.size());
        switch (pick(4)) {
            case 0: node.erase(i); break;
            case 1: node.insert(node.begin() + static_cast<std::ptrdiff_t>(i), node[i]); break;
            case 2: std::swap(node[i], node[pick(node.size())]); break;
            default: node = Json::array(); break;
        }
    } else if (node.is_object() && !node.empty()) {
        auto it = std::next(node.begin(), static_cast<std::ptrdiff_t>(pick(node.size())));
        if (pick(2) == 0) {
            node.erase(it);
        } else {
            std::vector<Json*> all;
            std::vector<std::string> ignored;
            Collect(root, all, ignored);
            for (int tries = 0; tries < 8; ++tries) {
                Json* other = all[pick(all.size())];
                if (!other->is_object() || other->empty() || other == &node) continue;
                auto from = std::next(other->begin(), static_cast<std::ptrdiff_t>(pick(other->size())));
                Json copy = from.value();  // copied before node changes: `other` may hold `node`
                node[from.key()] = std::move(copy);
                break;
            }
        }
    } else {
        node = nullptr;
    }
}

}  // namespace

extern "C" std::size_t LLVMFuzzerMutate(std::uint8_t* data, std::size_t size, std::size_t maxSize);

extern "C" std::size_t LLVMFuzzerCustomMutator(std::uint8_t* data, std::size_t size, std::size_t maxSize,
                                               unsigned int seed) {
    std::mt19937 rng(seed);
    Json doc = Json::parse(data, data + size, nullptr, false);
    if (doc.is_discarded() || rng() % 8 == 0) return LLVMFuzzerMutate(data, size, maxSize);
    std::vector<Json*> all;
    std::vector<std::string> strings;
    Collect(doc, all, strings);
    // Mostly numbers and arrays: their mutants keep the data's types, so the scene still loads and plays;
    // strings and objects less often (another string is rarely a valid value of the field).
    const int mutations = 1 + static_cast<int>(rng() % 3);
    for (int m = 0; m < mutations; ++m) {
        all.clear();
        strings.clear();
        Collect(doc, all, strings);
        const unsigned kind = rng() % 10;
        std::vector<Json*> chosen;
        for (Json* node : all)
            if ((kind < 5 && node->is_number()) || (kind >= 5 && kind < 8 && node->is_array()) || kind >= 8)
                chosen.push_back(node);
        if (chosen.empty()) chosen = all;
        MutateValue(*chosen[std::uniform_int_distribution<std::size_t>(0, chosen.size() - 1)(rng)], doc, strings, rng);
    }
    const std::string text = doc.dump();
    if (text.size() > maxSize) return LLVMFuzzerMutate(data, size, maxSize);
    std::memcpy(data, text.data(), text.size());
    return text.size();
}

extern "C" int LLVMFuzzerInitialize(int*, char***) {
    loom::Log::SetConsole(loom::Log::ConsoleMode::Silent);
    loom::Log::SetRecording(false);
    loom::Application::setAssetsPath(std::string(LOOM_SOURCE_DIR) + "/assets");
    loom::Application::setDataPath("");  // the analytics log writes nothing
    return 0;
}

extern "C" int LLVMFuzzerTestOneInput(const std::uint8_t* data, std::size_t size) {
    {
        std::FILE* f = std::fopen(ScenePath().c_str(), "wb");
        if (!f) return 0;
        const bool written = std::fwrite(data, 1, size, f) == size;
        if (std::fclose(f) != 0 || !written) return 0;
    }
    loomline::testing::QuietHaptics haptics;
    loomline::testing::QuietAnalytics analytics;
    loomline::Bot bot(1.0f, [](const loomline::BotRunSummary&) {});  // outlives the session's quit
    loomline::GameSessionSetup setup;
    setup.store = std::make_unique<loom::MemoryKeyValueStore>();
    setup.haptics = &haptics;
    setup.analytics = &analytics;
    setup.scene = ScenePath().string();
    loomline::GameSession session(std::move(setup));
    std::string error;
    if (!session.Load(error)) return 0;  // refused in one line: that is a correct outcome
    session.AddSystem(&bot);
    for (int i = 0; i < kFrames && !session.done(); ++i) session.Frame();
    session.Quit();
    return 0;
}
