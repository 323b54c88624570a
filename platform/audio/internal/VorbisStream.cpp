// VorbisStream: stb_vorbis is compiled here, into this library only, decoding into a fixed arena.
#include "platform/audio/internal/VorbisStream.h"

#include <algorithm>
#include <climits>
#include <cmath>

#include <stb_vorbis.h>  // the implementation: this is the one file that compiles it

#include "platform/audio/internal/OggCheck.h"

namespace loom {

namespace {
constexpr std::size_t kFirstArena = 192 * 1024;  // enough for the game's mono and stereo tracks
constexpr std::size_t kLargestArena = 16 * 1024 * 1024;
constexpr std::size_t kScratchSamples = 4096;  // floats decoded at a time, then clamped to 16 bits
}  // namespace

VorbisStream::~VorbisStream() { Close(); }

bool VorbisStream::Open(std::span<const std::uint8_t> bytes, std::string& error) {
    Close();
    if (bytes.empty() || bytes.size() > static_cast<std::size_t>(INT_MAX)) {
        error = "not an Ogg Vorbis stream (empty or too large)";
        return false;
    }
    std::uint64_t maxFrames = 0;
    if (error = OggCheck::Check(bytes, maxFrames); !error.empty()) return false;
    if (arena_.empty()) arena_.resize(kFirstArena);
    if (scratch_.empty()) scratch_.resize(kScratchSamples);
    for (;;) {
        stb_vorbis_alloc alloc{arena_.data(), static_cast<int>(arena_.size())};
        int code = 0;
        decoder_ = stb_vorbis_open_memory(bytes.data(), static_cast<int>(bytes.size()), &code, &alloc);
        if (decoder_) break;
        // A stream with larger blocks than usual needs more working memory: grow and try again.
        if (code == VORBIS_outofmem && arena_.size() < kLargestArena) {
            arena_.resize(arena_.size() * 2);
            continue;
        }
        error = "not an Ogg Vorbis stream (stb_vorbis error " + std::to_string(code) + ")";
        return false;
    }
    const stb_vorbis_info info = stb_vorbis_get_info(decoder_);
    channels_ = info.channels;
    sampleRate_ = static_cast<int>(info.sample_rate);
    frames_ = stb_vorbis_stream_length_in_samples(decoder_);
    if (channels_ < 1 || channels_ > 2 || sampleRate_ <= 0 || frames_ == 0 || frames_ > maxFrames) {
        error = "unsupported Ogg Vorbis stream: " + std::to_string(channels_) + " channels at " +
                std::to_string(sampleRate_) + " Hz, " + std::to_string(frames_) + " samples (mono or stereo, not empty, no longer than " + std::to_string(maxFrames) + ")";
        Close();
        return false;
    }
    return true;
}

void VorbisStream::Close() {
    if (decoder_) stb_vorbis_close(decoder_);  // frees nothing: its memory is the arena
    decoder_ = nullptr;
}

// Decoded as floats and clamped here: stb_vorbis's own conversion to 16 bits overflows a signed int on
// the out-of-range samples a damaged stream decodes to.
int VorbisStream::Read(std::span<std::int16_t> out) {
    if (!decoder_ || out.size() < static_cast<std::size_t>(channels_)) return 0;
    const std::size_t channels = static_cast<std::size_t>(channels_);
    std::size_t frames = 0;
    while (frames * channels + channels <= out.size()) {
        const std::size_t room = std::min(out.size() - frames * channels, scratch_.size()) / channels * channels;
        const int got = stb_vorbis_get_samples_float_interleaved(decoder_, channels_, scratch_.data(), static_cast<int>(room));
        if (got <= 0) break;
        for (std::size_t i = 0; i < static_cast<std::size_t>(got) * channels; ++i) {
            const float v = std::isnan(scratch_[i]) ? 0.0f : std::clamp(scratch_[i] * 32768.0f, -32768.0f, 32767.0f);
            out[frames * channels + i] = static_cast<std::int16_t>(std::lrint(v));
        }
        frames += static_cast<std::size_t>(got);
    }
    return static_cast<int>(frames);
}

void VorbisStream::Rewind() {
    if (decoder_) stb_vorbis_seek_start(decoder_);
}

}  // namespace loom
