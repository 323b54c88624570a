// StreamPlayer: the ring of buffers behind a streamed clip.
#include "platform/audio/internal/StreamPlayer.h"

#include <AL/al.h>

#include <span>
#include <string>

#include "platform/audio/AudioClip.h"
#include "platform/audio/AudioDevice.h"

namespace loom {

StreamPlayer::~StreamPlayer() { Release(); }

void StreamPlayer::Release() {
    if (generation_ && generation_ == AudioDevice::generation() && AudioDevice::isOpen())
        alDeleteBuffers(kBuffers, buffers_);
    generation_ = 0;
}

bool StreamPlayer::Start(AudioClip& clip, unsigned int source, bool loop) {
    if (generation_ != AudioDevice::generation()) {
        alGenBuffers(kBuffers, buffers_);
        generation_ = AudioDevice::generation();
    }
    if (clip_ != &clip || !stream_.isOpen()) {
        std::string error;
        if (!stream_.Open(clip.encoded(), error)) return false;  // checked when the clip loaded
        clip_ = &clip;
        pcm_.resize(static_cast<std::size_t>(kFramesPerBuffer) * static_cast<std::size_t>(stream_.channels()));
    } else {
        stream_.Rewind();
    }
    ended_ = false;
    bool queued = false;
    for (unsigned int b : buffers_) queued = FillAndQueue(source, b, loop) || queued;
    return queued;
}

bool StreamPlayer::Refill(unsigned int source, bool loop) {
    ALint processed = 0;
    alGetSourcei(source, AL_BUFFERS_PROCESSED, &processed);
    for (ALint i = 0; i < processed; ++i) {
        ALuint buffer = 0;
        alSourceUnqueueBuffers(source, 1, &buffer);
        FillAndQueue(source, buffer, loop);
    }
    ALint queued = 0, state = 0;
    alGetSourcei(source, AL_BUFFERS_QUEUED, &queued);
    alGetSourcei(source, AL_SOURCE_STATE, &state);
    if (queued == 0) return false;  // every sample has been heard
    // A frame that came too late let the source run dry: pick up again from what is queued now.
    if (state == AL_STOPPED) alSourcePlay(source);
    return true;
}

bool StreamPlayer::FillAndQueue(unsigned int source, unsigned int buffer, bool loop) {
    if (ended_) return false;
    const int channels = stream_.channels();
    std::size_t frames = 0;
    int rewinds = 0;
    while (frames < static_cast<std::size_t>(kFramesPerBuffer)) {
        const int got = stream_.Read(std::span<std::int16_t>(pcm_).subspan(frames * static_cast<std::size_t>(channels)));
        if (got > 0) {
            frames += static_cast<std::size_t>(got);
            rewinds = 0;
            continue;
        }
        // A stream that yields nothing even from its start would spin here: it ends instead.
        if (!loop || ++rewinds > 1) {
            ended_ = true;
            break;
        }
        stream_.Rewind();  // the loop goes on within this buffer: no gap at the seam
    }
    if (frames == 0) return false;
    alBufferData(buffer, channels == 2 ? AL_FORMAT_STEREO16 : AL_FORMAT_MONO16, pcm_.data(),
                 static_cast<ALsizei>(frames * static_cast<std::size_t>(channels) * sizeof(std::int16_t)),
                 stream_.sampleRate());
    alSourceQueueBuffers(source, 1, &buffer);
    return true;
}

}  // namespace loom
