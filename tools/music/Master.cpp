// Master: rendering, the room, loudness and a soft ceiling.
#include "tools/music/Master.h"

#include <algorithm>
#include <cmath>

namespace loomtools {

namespace {

// A small Schroeder room: four damped combs in parallel, two all-passes in series. `wrap` runs it
// over the buffer as a loop (two passes, the second kept).
void Room(std::vector<float>& x, int rate, float send, bool wrap) {
    if (send <= 0 || x.empty()) return;
    const double scale = rate / 44100.0;
    const int combLen[] = {1116, 1188, 1277, 1356};
    const int apLen[] = {556, 441};
    std::vector<std::vector<float>> combs, aps;
    for (int l : combLen) combs.emplace_back(static_cast<std::size_t>(l * scale), 0.0f);
    for (int l : apLen) aps.emplace_back(static_cast<std::size_t>(l * scale), 0.0f);
    std::vector<std::size_t> ci(4, 0), ai(2, 0);
    std::vector<float> damp(4, 0.0f);
    std::vector<float> wet(x.size(), 0.0f);
    const int passes = wrap ? 2 : 1;
    for (int pass = 0; pass < passes; ++pass)
        for (std::size_t i = 0; i < x.size(); ++i) {
            const float in = x[i] * 0.25f;
            float out = 0;
            for (std::size_t c = 0; c < 4; ++c) {
                float& cell = combs[c][ci[c]];
                const float y = cell;
                damp[c] = y * 0.6f + damp[c] * 0.4f;
                cell = in + damp[c] * 0.8f;
                ci[c] = (ci[c] + 1) % combs[c].size();
                out += y;
            }
            for (std::size_t a = 0; a < 2; ++a) {
                float& cell = aps[a][ai[a]];
                const float y = cell;
                cell = out + y * 0.5f;
                out = y - out;
                ai[a] = (ai[a] + 1) % aps[a].size();
            }
            wet[i] = out;
        }
    for (std::size_t i = 0; i < x.size(); ++i) x[i] = x[i] * (1.0f - send * 0.5f) + wet[i] * send;
}

void Level(std::vector<float>& x, float loudness) {
    double sum = 0;
    for (float s : x) sum += static_cast<double>(s) * s;
    const double rms = x.empty() ? 0.0 : std::sqrt(sum / static_cast<double>(x.size()));
    const float g = rms > 1e-9 ? static_cast<float>(loudness / rms) : 1.0f;
    // A soft ceiling: peaks round off instead of clipping.
    for (float& s : x) s = std::tanh(s * g * 1.1f) * 0.93f;
}

std::vector<float> RenderAll(const Score& score, Synth& synth) {
    std::vector<float> out;
    for (std::size_t i = 0; i < score.notes().size(); ++i) synth.Render(score.notes()[i], score.gains()[i], out);
    return out;
}

}  // namespace

std::vector<float> MixLoop(const Score& score, Synth& synth, const MixSettings& mix) {
    std::vector<float> all = RenderAll(score, synth);
    const auto length = static_cast<std::size_t>(score.loopSeconds() * synth.sampleRate() + 0.5);
    std::vector<float> loop(length, 0.0f);
    for (std::size_t i = 0; i < all.size(); ++i) loop[i % length] += all[i];
    Room(loop, synth.sampleRate(), mix.reverb, true);
    Level(loop, mix.loudness);
    return loop;
}

std::vector<float> MixOneShot(const Score& score, Synth& synth, const MixSettings& mix) {
    std::vector<float> x = RenderAll(score, synth);
    x.resize(x.size() + static_cast<std::size_t>(0.4 * synth.sampleRate()), 0.0f);  // room for the ring-out
    Room(x, synth.sampleRate(), mix.reverb, false);
    Level(x, mix.loudness);
    // Trim the silent end, then a short fade so the last sample is 0.
    std::size_t end = x.size();
    while (end > 0 && std::fabs(x[end - 1]) < 4e-3f) --end;  // below -48 dB: the ring-out is done
    x.resize(end);
    const std::size_t fade = std::min<std::size_t>(x.size(), static_cast<std::size_t>(0.03 * synth.sampleRate()));
    for (std::size_t i = 0; i < fade; ++i) x[x.size() - 1 - i] *= static_cast<float>(i) / static_cast<float>(fade);
    return x;
}

}  // namespace loomtools
