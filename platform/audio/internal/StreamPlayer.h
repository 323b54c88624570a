// StreamPlayer: plays a streamed clip on one AL source through a ring of buffers. Start fills the ring
// and queues it; Refill, called once a frame, decodes into the buffers the source has finished with
// and queues them again, so only about one and a half seconds of a track is ever decoded. A
// looping clip rewinds inside the same buffer, so the loop point has no gap. The decoder, the buffers
// and the sample scratch are made once and reused by every later start: a playing stream allocates
// nothing.
#pragma once

#include <cstdint>
#include <vector>

#include "platform/audio/internal/VorbisStream.h"

namespace loom {

class AudioClip;

class StreamPlayer {
public:
    static constexpr int kBuffers = 4;
    // About 0.37 s each at 22 050 Hz: a frame late by a second still finds sound queued, and OpenAL Soft
    // (which allocates a small list entry for every buffer queued) is asked less than three times a second.
    static constexpr int kFramesPerBuffer = 8192;

    StreamPlayer() = default;
    ~StreamPlayer();
    StreamPlayer(const StreamPlayer&) = delete;
    StreamPlayer& operator=(const StreamPlayer&) = delete;

    // Queues the start of `clip` on `source` (stopped and empty); false when nothing could be decoded.
    bool Start(AudioClip& clip, unsigned int source, bool loop);
    // Tops the ring up. Returns false once a non-looping clip has been played to its end.
    bool Refill(unsigned int source, bool loop);
    // Lets go of the AL buffers (after the source was stopped and emptied).
    void Release();

private:
    // Decodes into `buffer` and queues it; returns whether anything was queued.
    bool FillAndQueue(unsigned int source, unsigned int buffer, bool loop);

    VorbisStream stream_;
    const AudioClip* clip_ = nullptr;
    std::vector<std::int16_t> pcm_;
    unsigned int buffers_[kBuffers] = {};
    std::uint32_t generation_ = 0;  // the device generation buffers_ belong to
    bool ended_ = false;            // a non-looping clip has been decoded to its last sample
};

}  // namespace loom
