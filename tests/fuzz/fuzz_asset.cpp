// Fuzzing one kind of asset file the game reads, the kind chosen when the target is built
// (LOOM_FUZZ_KIND, one target each): a font, an Ogg sound, a PNG picture, an animation clip, an
// animator, a UI screen template, the layer table. Each input is read the way the game reads that
// file; it must end in the asset or in one DataError (or the reader's one-line refusal). A crash, a
// leak, undefined behaviour, any other exception, or a refusal that is not one line is a bug. Files
// that are read through the asset database are written into a scratch assets folder first, alone:
// what they refer to is missing, which is a DataError like any other.
#include <unistd.h>

#include <cstddef>
#include <cstdint>
#include <cstdio>
#include <cstdlib>
#include <filesystem>
#include <fstream>
#include <span>
#include <string>
#include <vector>

#include "platform/animation/AnimationClip.h"
#include "platform/animation/AnimatorController.h"
#include "platform/audio/AudioClip.h"
#include "platform/core/Log.h"
#include "platform/core/Scene.h"
#include "platform/data/AssetDatabase.h"
#include "platform/data/DataError.h"
#include "platform/render/Texture.h"
#include "platform/ui/Font.h"

namespace {

namespace fs = std::filesystem;

// A refusal is one line: a reader that explains itself in several has lost track of the input.
void CheckOneLine(const std::string& what) {
    if (what.empty() || what.find('\n') != std::string::npos) {
        std::fprintf(stderr, "refusal not one line: \"%s\"\n", what.c_str());
        std::abort();
    }
}

const fs::path& Scratch() {
    static const fs::path dir = [] {
        fs::path d = fs::temp_directory_path() / ("loom-fuzz-" + std::to_string(getpid()));
        fs::create_directories(d);
        return d;
    }();
    return dir;
}

// Writes the input as `file` in a fresh scratch assets folder and reads it with `read`.
template <typename Read>
void ThroughAssets(std::span<const std::uint8_t> bytes, const std::string& file, Read read) {
    fs::remove_all(Scratch() / "assets");
    const fs::path path = Scratch() / "assets" / file;
    fs::create_directories(path.parent_path());
    std::ofstream(path, std::ios::binary).write(reinterpret_cast<const char*>(bytes.data()),
                                                static_cast<std::streamsize>(bytes.size()));
    try {
        loom::AssetDatabase db(Scratch() / "assets");
        read(db);
    } catch (const loom::DataError& e) {
        CheckOneLine(e.what());
    }
}

#if LOOM_FUZZ_KIND_OGG
// Mutations would nearly always break a page's checksum, which the reader refuses first; the pages the
// input still frames get theirs set again, so the fuzzer reaches the headers and the decoder.
std::vector<std::uint8_t> WithPageChecksums(std::span<const std::uint8_t> in) {
    std::vector<std::uint8_t> b(in.begin(), in.end());
    for (std::size_t at = 0; at + 27 <= b.size();) {
        if (b[at] != 'O' || b[at + 1] != 'g' || b[at + 2] != 'g' || b[at + 3] != 'S') break;
        const std::size_t segments = b[at + 26];
        if (at + 27 + segments > b.size()) break;
        std::size_t size = 27 + segments;
        for (std::size_t s = 0; s < segments; ++s) size += b[at + 27 + s];
        if (at + size > b.size()) break;
        std::uint32_t crc = 0;
        for (std::size_t i = 0; i < size; ++i) {
            crc ^= std::uint32_t{(i >= 22 && i < 26) ? std::uint8_t{0} : b[at + i]} << 24;
            for (int k = 0; k < 8; ++k) crc = (crc & 0x80000000u) ? (crc << 1) ^ 0x04c11db7u : crc << 1;
        }
        for (int k = 0; k < 4; ++k) b[at + 22 + k] = static_cast<std::uint8_t>(crc >> (8 * k));
        at += size;
    }
    return b;
}
#endif

void Read(std::span<const std::uint8_t> bytes) {
    std::string error;
#if LOOM_FUZZ_KIND_FONT
    if (!loom::Font::FromBytes(bytes, error)) CheckOneLine(error);
#elif LOOM_FUZZ_KIND_OGG
    auto clip = loom::AudioClip::FromOgg(WithPageChecksums(bytes), "Fuzz",
                                         loom::AudioClipLoadType::DecompressOnLoad, error);
    if (!clip) CheckOneLine(error);
    else (void)clip->Decode();
#elif LOOM_FUZZ_KIND_PNG
    if (!loom::Texture::LoadFromMemory(bytes, error)) CheckOneLine(error);
#elif LOOM_FUZZ_KIND_CLIP
    ThroughAssets(bytes, "clips/Fuzz.json", [](loom::AssetDatabase& db) { db.Load<loom::AnimationClip>("clips/Fuzz.json"); });
#elif LOOM_FUZZ_KIND_ANIMATOR
    ThroughAssets(bytes, "animators/Fuzz.json",
                  [](loom::AssetDatabase& db) { db.Load<loom::AnimatorController>("animators/Fuzz.json"); });
#elif LOOM_FUZZ_KIND_PREFAB
    ThroughAssets(bytes, "prefabs/ui/Fuzz.json", [](loom::AssetDatabase& db) { db.LoadTemplate("prefabs/ui/Fuzz.json"); });
#elif LOOM_FUZZ_KIND_LAYERS
    ThroughAssets(bytes, "settings/Layers.json", [](loom::AssetDatabase&) {});
#else
#error "LOOM_FUZZ_KIND_<kind> chooses what this target reads"
#endif
}

}  // namespace

extern "C" int LLVMFuzzerInitialize(int*, char***) {
    loom::Log::SetConsole(loom::Log::ConsoleMode::Silent);
    loom::Log::SetRecording(false);
    std::atexit([] {
        std::error_code ec;
        fs::remove_all(Scratch(), ec);
    });
    return 0;
}

extern "C" int LLVMFuzzerTestOneInput(const std::uint8_t* data, std::size_t size) {
    Read({data, size});
    return 0;
}
