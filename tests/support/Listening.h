// Listening: what the tests hear — OpenAL Soft's loopback device, opened for each test and mixed by
// hand a frame at a time — with the loudness of what came out and how closely it follows a clip.
#pragma once

#include <gtest/gtest.h>

#include <algorithm>
#include <cmath>
#include <cstdint>
#include <vector>

#include "platform/audio/AudioClip.h"
#include "platform/audio/AudioDevice.h"
#include "platform/core/Engine.h"

// The browser build's OpenAL (Emscripten's, over Web Audio) has no loopback device, and node no Web
// Audio: a test that listens skips itself there (the browser tests check that sound starts).
#ifdef __EMSCRIPTEN__
#define LOOM_SKIP_WITHOUT_LOOPBACK_AUDIO() GTEST_SKIP() << "no OpenAL loopback device in the browser build"
#else
#define LOOM_SKIP_WITHOUT_LOOPBACK_AUDIO() static_cast<void>(0)
#endif

namespace loom::testing {

class Listener {
public:
    static constexpr int kRate = 44100;

    bool Open() { return AudioDevice::OpenLoopback(kRate); }
    ~Listener() { AudioDevice::Close(); }

    // Runs `frames` game frames of 1/60 s, mixing the audio of each; returns the RMS of the whole mix
    // (0 silent, 1 full scale).
    // The left channel of everything heard is kept in heard().
    double Frames(Engine& engine, int frames) {
        double sum = 0;
        std::size_t n = 0;
        mix_.resize(static_cast<std::size_t>(kRate / 60) * 2);
        for (int f = 0; f < frames; ++f) {
            engine.RunFrame(1.0 / 60.0);
            AudioDevice::RenderLoopback(mix_);
            for (std::int16_t s : mix_) sum += (s / 32768.0) * (s / 32768.0);
            for (std::size_t i = 0; i < mix_.size(); i += 2) heard_.push_back(mix_[i]);
            n += mix_.size();
        }
        return n ? std::sqrt(sum / static_cast<double>(n)) : 0.0;
    }
    void Forget() { heard_.clear(); }
    const std::vector<std::int16_t>& heard() const { return heard_; }
    double Seconds(Engine& engine, double seconds) { return Frames(engine, static_cast<int>(seconds * 60 + 0.5)); }

    // The mix right after a pause or a stop: OpenAL Soft fades a voice out over its next few
    // milliseconds rather than clicking, so one frame goes by before silence is expected.
    void Settle(Engine& engine) { Frames(engine, 1); }

    // The last frame's mix, interleaved left and right.
    const std::vector<std::int16_t>& last() const { return mix_; }

private:
    std::vector<std::int16_t> mix_;
    std::vector<std::int16_t> heard_;
};

// How closely `heard` (at the listener's rate) follows `clip` from `clipSeconds` on: the best normalised
// correlation over small delays (the mixer's resampler shifts the signal by a few samples). Near 1 for
// the clip that is playing, near 0 for another piece of music.
inline double Follows(const std::vector<std::int16_t>& heard, const AudioClip& clip, double clipSeconds = 0) {
    const std::vector<std::int16_t> pcm = clip.Decode();
    const int ch = clip.channels();
    const double step = static_cast<double>(clip.frequency()) / Listener::kRate;
    auto ref = [&](std::size_t i) {  // the clip at the listener's rate, first channel, linear in between
        const double pos = clipSeconds * clip.frequency() + static_cast<double>(i) * step;
        const auto k = static_cast<std::size_t>(pos);
        const double frac = pos - static_cast<double>(k);
        const std::size_t frames = pcm.size() / static_cast<std::size_t>(ch);
        const double a = pcm[(k % frames) * ch], b = pcm[((k + 1) % frames) * ch];
        return a + (b - a) * frac;
    };
    double best = 0;
    for (int lag = 0; lag <= 48; ++lag) {
        double xy = 0, xx = 0, yy = 0;
        for (std::size_t i = static_cast<std::size_t>(lag); i < heard.size(); ++i) {
            const double x = heard[i], y = ref(i - static_cast<std::size_t>(lag));
            xy += x * y, xx += x * x, yy += y * y;
        }
        if (xx > 0 && yy > 0) best = std::max(best, xy / std::sqrt(xx * yy));
    }
    return best;
}

// Anything quieter than this (about -60 dB) counts as silence.
constexpr double kSilence = 0.001;

}  // namespace loom::testing
