// AudioSource: play state and time, and the AL source and stream behind them when a device is open.
#include "platform/audio/AudioSource.h"

#include <AL/al.h>

#include <algorithm>
#include <cmath>

#include "platform/audio/AudioClip.h"
#include "platform/audio/AudioDevice.h"
#include "platform/audio/internal/StreamPlayer.h"
#include "platform/data/Reflect.h"

namespace loom {

namespace {
PerContext<std::vector<AudioSource*>> gSources;  // each engine context's live sources
std::vector<AudioSource*>& Sources() { return *gSources; }
}  // namespace

AudioSource::AudioSource() { gSources.in(context()).push_back(this); }

AudioSource::~AudioSource() {
    auto& all = gSources.in(context());
    all.erase(std::remove(all.begin(), all.end(), this), all.end());
    OnDestroy();
}

const std::vector<AudioSource*>& AudioSource::All() { return Sources(); }

bool AudioSource::Streams() const {
    return clip && clip->loadType() == AudioClipLoadType::Streaming;
}

unsigned int AudioSource::Voice() {
    if (!AudioDevice::isOpen()) return 0;
    // A voice made under an earlier device generation means nothing to the current one, so it is
    // replaced, and the cached volume and buffer state below start over with it.
    if (voice_ && voiceGeneration_ == AudioDevice::generation()) return voice_;
    alGenSources(1, &voice_);
    voiceGeneration_ = AudioDevice::generation();
    // Music and interface sounds are heard the same wherever the listener is.
    alSourcei(voice_, AL_SOURCE_RELATIVE, AL_TRUE);
    alSource3f(voice_, AL_POSITION, 0.0f, 0.0f, 0.0f);
    alSourcef(voice_, AL_ROLLOFF_FACTOR, 0.0f);
    appliedVolume_ = -1.0f;
    attached_ = 0;
    queued_ = false;
    return voice_;
}

bool AudioSource::Voiced() const {
    return voice_ && voiceGeneration_ == AudioDevice::generation() && AudioDevice::isOpen();
}

void AudioSource::FollowClip() {
    if (clip == current_) return;
    Stop();
    current_ = clip;
}

void AudioSource::Play() {
    FollowClip();
    if (!clip) return;
    if (state_ == State::Paused) {
        UnPause();
        return;
    }
    // Play on a playing source restarts it, and StreamPlayer::Start needs the source stopped and
    // its queue empty.
    SilenceVoice();
    time_ = 0.0;
    state_ = State::Playing;
    if (!heldByApplication_) StartVoice();
}

void AudioSource::StartVoice() {
    arriving_ = !clip->ready();  // an awaited clip: Tick starts it when it arrives
    if (arriving_) return;
    const unsigned int v = Voice();
    if (!v) return;
    alSourcef(v, AL_GAIN, std::max(0.0f, volume));
    appliedVolume_ = volume;
    if (Streams()) {
        if (!stream_) stream_ = std::make_unique<StreamPlayer>();
        if (attached_) alSourcei(v, AL_BUFFER, 0);  // a queue needs a source with no buffer of its own
        attached_ = 0;
        alSourcei(v, AL_LOOPING, AL_FALSE);  // the stream loops itself, inside its buffers
        queued_ = true;
        if (!stream_->Start(*clip, v, loop)) return;
    } else {
        // Attaching a buffer costs OpenAL a small allocation, so a voice replaying its clip keeps it.
        const ALuint b = clip->buffer();
        if (b != attached_ || queued_) alSourcei(v, AL_BUFFER, static_cast<ALint>(b));
        attached_ = b;
        queued_ = false;
        alSourcei(v, AL_LOOPING, loop ? AL_TRUE : AL_FALSE);
    }
    alSourcePlay(v);
}

// Stops the AL source; a stream's queue is emptied.
void AudioSource::SilenceVoice() {
    if (!Voiced()) return;
    // The stop comes first because AL refuses a buffer change on a playing or paused source.
    alSourceStop(voice_);
    if (queued_) alSourcei(voice_, AL_BUFFER, 0);  // a stream's queue is emptied; a decoded clip stays on
    queued_ = false;
}

void AudioSource::Pause() {
    FollowClip();
    if (state_ != State::Playing) return;
    state_ = State::Paused;
    if (Voiced()) alSourcePause(voice_);
}

void AudioSource::UnPause() {
    FollowClip();
    if (state_ != State::Paused) return;
    state_ = State::Playing;
    if (heldByApplication_) return;
    if (Voiced()) alSourcePlay(voice_);
    else StartVoice();
}

void AudioSource::Stop() {
    arriving_ = false;
    if (state_ == State::Stopped) return;
    SilenceVoice();
    state_ = State::Stopped;
    time_ = 0.0;
}

void AudioSource::Tick(double seconds) {
    FollowClip();
    if (state_ != State::Playing || heldByApplication_ || !clip) return;
    if (!clip->ready()) {
        // Music on its way waits, at its start; a sound that is not there when it is due is missed.
        if (!loop) Stop();
        return;
    }
    if (arriving_) {
        time_ = 0.0;
        StartVoice();
        return;
    }
    time_ += std::max(0.0, seconds);
    const double length = clip->length();
    if (Voiced()) {
        if (volume != appliedVolume_) {
            alSourcef(voice_, AL_GAIN, std::max(0.0f, volume));
            appliedVolume_ = volume;
        }
        bool ended = false;
        if (Streams()) {
            ended = !stream_->Refill(voice_, loop);
        } else {
            alSourcei(voice_, AL_LOOPING, loop ? AL_TRUE : AL_FALSE);
            ALint st = 0;
            alGetSourcei(voice_, AL_SOURCE_STATE, &st);
            ended = st == AL_STOPPED;
        }
        if (ended) Stop();
    } else if (!loop && time_ >= length) {
        Stop();
    }
    if (loop && length > 0 && time_ >= length) time_ = std::fmod(time_, length);
}

void AudioSource::OnEnable() {
    if (playOnAwake) Play();
}

void AudioSource::OnDisable() { Stop(); }

void AudioSource::OnDestroy() {
    // The source goes before the stream's buffers, because AL will not delete a buffer that is
    // still attached to a source.
    if (Voiced()) {
        SilenceVoice();
        alDeleteSources(1, &voice_);
    }
    voice_ = 0;
    if (stream_) stream_->Release();
}

void AudioSource::OnApplicationPause(bool paused) {
    // A repeated notice is dropped, so a playing voice is paused or resumed once per real change.
    if (paused == heldByApplication_) return;
    heldByApplication_ = paused;
    if (state_ != State::Playing) return;
    if (paused && Voiced()) alSourcePause(voice_);
    else if (!paused) {
        if (Voiced()) alSourcePlay(voice_);
        else StartVoice();
    }
}

}  // namespace loom

// Only the public settings are listed; state, time and the AL voice belong to a single run.
LOOM_COMPONENT(loom::AudioSource) {
    using loom::AudioSource;
    r.Field("clip", &AudioSource::clip);
    r.Field("volume", &AudioSource::volume);
    r.Field("loop", &AudioSource::loop);
    r.Field("playOnAwake", &AudioSource::playOnAwake);
}
