// compose_audio: renders the game's music and sound effects from their note data (Pieces) to Ogg
// Vorbis under the assets' audio folder. The game ships the files this writes and never needs the tool;
// run it again after changing a piece:   build/release/tools/music/compose_audio assets/audio
#include <cstdio>
#include <filesystem>
#include <string>

#include "tools/music/Master.h"
#include "tools/music/OggWriter.h"
#include "tools/music/Pieces.h"

namespace {
constexpr int kRate = 22050;          // mono at 22 kHz: small downloads, still clear on phone speakers
constexpr float kMusicQuality = 0.0f;
constexpr float kEffectQuality = 0.1f;
}  // namespace

int main(int argc, char** argv) {
    if (argc != 2) {
        std::fprintf(stderr, "usage: compose_audio AUDIO_FOLDER\n");
        return 2;
    }
    const std::filesystem::path root = argv[1];
    std::uintmax_t total = 0;
    auto write = [&](const loomtools::Piece& p, float quality) {
        loomtools::Synth synth(kRate, 0x1234567u + static_cast<unsigned>(p.file.size()));
        const auto samples = p.loop ? loomtools::MixLoop(p.score, synth, p.mix) : loomtools::MixOneShot(p.score, synth, p.mix);
        const auto path = root / p.file;
        std::filesystem::create_directories(path.parent_path());
        std::string error;
        if (!loomtools::WriteOgg(path.string(), samples, kRate, quality, error)) {
            std::fprintf(stderr, "compose_audio: %s\n", error.c_str());
            return false;
        }
        const auto bytes = std::filesystem::file_size(path);
        total += bytes;
        std::printf("%-20s %6.2f s %7ju bytes\n", p.file.c_str(), samples.size() / double(kRate), bytes);
        return true;
    };
    for (const auto& p : loomtools::MusicPieces())
        if (!write(p, kMusicQuality)) return 1;
    for (const auto& p : loomtools::EffectPieces())
        if (!write(p, kEffectQuality)) return 1;
    std::printf("total %ju bytes\n", total);
    return 0;
}
