// The audio the game ships: every clip the scene names decodes, the four music tracks are loops of 20
// to 60 seconds whose end flows into their start, the effects are short, and all of it together stays
// under 600 KB (the browser build downloads it).
#include <gtest/gtest.h>

#include <cmath>
#include <cstdlib>
#include <filesystem>

#include "platform/audio/AudioClip.h"
#include "platform/data/AssetDatabase.h"

namespace loomline::testing {
namespace {

loom::AudioClip* Load(const std::string& path) { return loom::AssetDatabase::Main().Load<loom::AudioClip>(path); }

TEST(ShippedAudio, AllOfItTogetherStaysUnder600KB) {
    std::uintmax_t bytes = 0;
    const auto root = loom::AssetDatabase::Main().root() / "audio";
    for (const auto& e : std::filesystem::recursive_directory_iterator(root))
        if (e.is_regular_file()) bytes += e.file_size();
    EXPECT_GT(bytes, 0u);
    EXPECT_LT(bytes, 600u * 1024u);
}

TEST(ShippedAudio, EachMusicTrackIsASeamlessLoopOf20To60Seconds) {
    for (const char* track : {"Menu", "Run", "Paused", "Finished"}) {
        loom::AudioClip* clip = Load(std::string("audio/music/") + track + ".ogg");
        ASSERT_NE(clip, nullptr) << track;
        EXPECT_EQ(clip->loadType(), loom::AudioClipLoadType::Streaming) << track;
        EXPECT_GE(clip->length(), 20.0f) << track;
        EXPECT_LE(clip->length(), 60.0f) << track;
        // Across the seam the wave moves no more than it does between neighbouring samples elsewhere:
        // no click where the loop starts again.
        const auto pcm = clip->Decode();
        ASSERT_GT(pcm.size(), 1000u);
        double step = 0;
        for (std::size_t i = 1; i < pcm.size(); ++i) step += std::abs(pcm[i] - pcm[i - 1]);
        step /= static_cast<double>(pcm.size() - 1);
        EXPECT_LT(std::abs(pcm.front() - pcm.back()), 3 * step + 100) << track;
    }
}

TEST(ShippedAudio, TheEffectsAreShortAndDecodedWhole) {
    for (const char* effect : {"Yarn", "Diamond", "Hit", "DoorRight", "DoorWrong", "Scissors", "Won", "Lost"}) {
        loom::AudioClip* clip = Load(std::string("audio/sfx/") + effect + ".ogg");
        ASSERT_NE(clip, nullptr) << effect;
        EXPECT_EQ(clip->loadType(), loom::AudioClipLoadType::DecompressOnLoad) << effect;
        EXPECT_GT(clip->length(), 0.2f) << effect;
        EXPECT_LT(clip->length(), 4.0f) << effect;
    }
}

}  // namespace
}  // namespace loomline::testing
