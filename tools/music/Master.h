// Master: turns a score into finished samples — every note rendered, a small room reverb, and the
// level set so every track sits at the same loudness. A music loop folds what rings past its end back
// onto its start and runs the reverb around the loop twice, keeping the second pass: the last bar then
// flows into the first exactly as it will when the game loops it.
#pragma once

#include <vector>

#include "tools/music/Score.h"
#include "tools/music/Synth.h"

namespace loomtools {

struct MixSettings {
    float reverb = 0.2f;     // share of the signal sent to the room
    float loudness = 0.16f;  // RMS the finished track is brought to (full scale is 1)
};

// A seamless loop of exactly score.loopSeconds().
std::vector<float> MixLoop(const Score& score, Synth& synth, const MixSettings& mix);
// A one-shot effect: the notes with their ring-out, faded and trimmed at the end.
std::vector<float> MixOneShot(const Score& score, Synth& synth, const MixSettings& mix);

}  // namespace loomtools
