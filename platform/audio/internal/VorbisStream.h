// VorbisStream: an Ogg Vorbis decoder over bytes held in memory (stb_vorbis). The decoder's working
// memory is one block sized at open and kept, so decoding, rewinding and reopening the same stream
// never touch the heap: music is decoded a few thousand samples at a time while it plays, and a long
// track is never held decoded.
#pragma once

#include <cstdint>
#include <span>
#include <string>
#include <vector>

struct stb_vorbis;

namespace loom {

class VorbisStream {
public:
    VorbisStream() = default;
    ~VorbisStream();
    VorbisStream(const VorbisStream&) = delete;
    VorbisStream& operator=(const VorbisStream&) = delete;

    // Opens the stream over `bytes` (which must outlive it). False with `error` set to a one-line reason
    // when the bytes are no Ogg Vorbis stream.
    bool Open(std::span<const std::uint8_t> bytes, std::string& error);
    void Close();
    bool isOpen() const { return decoder_ != nullptr; }

    int channels() const { return channels_; }
    int sampleRate() const { return sampleRate_; }
    // Length in sample frames (one frame: one sample per channel).
    std::uint32_t frames() const { return frames_; }

    // Decodes up to out.size() / channels() frames, interleaved; returns the frames written (0 at the end).
    int Read(std::span<std::int16_t> out);
    // Back to the first sample.
    void Rewind();

private:
    stb_vorbis* decoder_ = nullptr;
    std::vector<char> arena_;     // the decoder's working memory, kept across opens
    std::vector<float> scratch_;  // decoded samples before they become 16-bit, kept too
    int channels_ = 0;
    int sampleRate_ = 0;
    std::uint32_t frames_ = 0;
};

}  // namespace loom
