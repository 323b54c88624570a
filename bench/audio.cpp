// Audio on the main thread against the 60 Hz frame budget (16.67 ms): the frame's audio step while the
// run's music streams from its Ogg file and effects come and go on their voices, heard through the
// loopback device (the mixing itself is OpenAL's, on its own thread on a real device, and is left out
// of the timing); the same step without a device, as headless runs have it; the heap allocations of a
// steady frame (none expected); and the size of all the audio the game ships.
#include <benchmark/benchmark.h>

#include <algorithm>
#include <chrono>
#include <cstdint>
#include <filesystem>
#include <vector>

#include "bench/AllocationCounter.h"
#include "platform/audio/AudioClip.h"
#include "platform/audio/AudioDevice.h"
#include "platform/audio/AudioSource.h"
#include "platform/audio/AudioSystem.h"
#include "platform/core/Engine.h"
#include "platform/core/GameObject.h"
#include "platform/core/Scene.h"
#include "platform/core/Time.h"
#include "platform/data/AssetDatabase.h"

namespace loom {
namespace {

constexpr double kFrameBudgetUs = 16666.7;
constexpr int kRate = 44100;

void AudioFrame(benchmark::State& state) {
    const bool device = state.range(0) != 0;
    if (device && !AudioDevice::OpenLoopback(kRate)) {
        state.SkipWithError("no loopback device");
        return;
    }
    AssetDatabase& db = AssetDatabase::Main();
    Scene scene;
    Engine engine(scene);
    AudioSystem audio(scene);
    GameObject* speaker = scene.CreateGameObject("Audio");
    AudioSource* music = speaker->AddComponent<AudioSource>();
    music->clip = db.Load<AudioClip>("audio/music/Run.ogg");
    music->loop = true;
    music->volume = 0.3f;
    music->Play();
    AudioClip* effects[] = {db.Load<AudioClip>("audio/sfx/Yarn.ogg"), db.Load<AudioClip>("audio/sfx/Diamond.ogg"),
                            db.Load<AudioClip>("audio/sfx/Hit.ogg"), db.Load<AudioClip>("audio/sfx/DoorRight.ogg")};
    std::vector<AudioSource*> voices;
    for (AudioClip* clip : effects) {
        voices.push_back(speaker->AddComponent<AudioSource>());
        voices.back()->clip = clip;
        voices.back()->Play();  // decoded once here, as the effects player does at start
    }
    std::vector<std::int16_t> mix(static_cast<std::size_t>(kRate / 60) * 2);
    auto frame = [&](long long n) {
        Time::BeginFrame(1.0 / 60.0);
        if (n % 20 == 0) voices[static_cast<std::size_t>(n / 20) % voices.size()]->Play();  // a pickup every third of a second
        const auto t0 = std::chrono::steady_clock::now();
        audio.EndOfFrame();
        const auto t1 = std::chrono::steady_clock::now();
        AudioDevice::RenderLoopback(mix);  // what the device's own thread would do
        return std::chrono::duration<double, std::micro>(t1 - t0).count();
    };
    long long n = 0;
    for (; n < 120; ++n) frame(n);  // warm up: every buffer made and queued once
    double total = 0, worst = 0;
    long long worstAt = 0;
    long long allocations = 0;
    for (auto _ : state) {
        const long long before = bench::gAllocations.load();
        const double us = frame(n++);
        allocations += bench::gAllocations.load() - before;
        total += us;
        if (us > worst) worstAt = n - 1;
        worst = std::max(worst, us);
    }
    const double iters = static_cast<double>(state.iterations());
    state.counters["us_per_frame"] = total / iters;
    state.counters["worst_frame_us"] = worst;
    state.counters["frame_budget_fraction"] = total / iters / kFrameBudgetUs;
    state.counters["allocs_per_frame"] = static_cast<double>(allocations) / iters;
    state.counters["worst_frame_index"] = static_cast<double>(worstAt);
    state.counters["still_playing"] = music->isPlaying() ? 1 : 0;
    for (AudioSource* v : voices) v->Stop();
    music->Stop();
    AudioDevice::Close();
}
BENCHMARK(AudioFrame)->ArgName("device")->Arg(1)->Arg(0)->Iterations(3600)->Unit(benchmark::kMicrosecond);

// Everything under assets/audio: what the browser build downloads for sound.
void ShippedAudio(benchmark::State& state) {
    std::uintmax_t bytes = 0, files = 0;
    for (auto _ : state) {
        bytes = files = 0;
        const auto root = AssetDatabase::Main().root() / "audio";
        for (const auto& e : std::filesystem::recursive_directory_iterator(root))
            if (e.is_regular_file()) bytes += e.file_size(), ++files;
    }
    state.counters["bytes"] = static_cast<double>(bytes);
    state.counters["files"] = static_cast<double>(files);
}
BENCHMARK(ShippedAudio)->Iterations(1);

}  // namespace
}  // namespace loom
