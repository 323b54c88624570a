// AudioSource: plays one clip at a time on its scene object, not placed in space (music and interface
// sounds). Stopped, playing or paused:
//   Play()    from the start; on a paused source it resumes where it was.
//   Pause()   holds the place; UnPause() (or Play()) goes on from it.
//   Stop()    back to the start, silent.
// Giving the source a different clip stops it; giving it the clip it has changes nothing. A non-looping
// clip stops by itself at its end. `volume` and `loop` may change at any time; the AudioSystem applies
// them each frame, keeps streamed clips fed and counts `time`.
//
// Without an audio device the source keeps the same state and time, silently, so the game behaves the
// same in headless runs. While the application is paused, a playing source is held and resumes with it.
// A source playing an awaited clip (AudioClip::AwaitMissingMusic) waits silently at its start and
// starts it once it arrives; a clip that does not loop is missed instead.
#pragma once

#include <cstdint>
#include <memory>
#include <vector>

#include "platform/core/Component.h"

namespace loom {

class AudioClip;
class StreamPlayer;

class AudioSource : public Component {
public:
    AudioSource();
    ~AudioSource() override;

    void Play();
    void Pause();
    void UnPause();
    void Stop();
    bool isPlaying() const { return state_ == State::Playing && clip == current_; }
    bool isPaused() const { return state_ == State::Paused && clip == current_; }
    // Seconds into the clip.
    float time() const { return static_cast<float>(time_); }

    // One frame of `seconds` (unscaled): applies volume and loop, feeds a stream, ends a finished clip.
    void Tick(double seconds);

    void OnEnable() override;
    void OnDisable() override;
    void OnDestroy() override;
    void OnApplicationPause(bool paused) override;

    // Every source alive, in creation order (templates' included: they never play).
    static const std::vector<AudioSource*>& All();

    // Data fields ("clip", "volume", "loop", "playOnAwake").
    AudioClip* clip = nullptr;
    float volume = 1.0f;  // 0 silent, 1 as recorded
    bool loop = false;
    bool playOnAwake = false;

private:
    enum class State { Stopped, Playing, Paused };
    // The AL source on the open device, made on first need; 0 without a device.
    unsigned int Voice();
    void StartVoice();
    void SilenceVoice();
    bool Streams() const;
    bool Voiced() const;
    // A clip other than the one last played: the source stops (and starts the new one from its start).
    void FollowClip();

    State state_ = State::Stopped;
    AudioClip* current_ = nullptr;  // the clip the state and time belong to
    double time_ = 0.0;
    bool heldByApplication_ = false;
    bool arriving_ = false;  // played while its clip was awaited: starts when the clip arrives
    unsigned int voice_ = 0;
    std::uint32_t voiceGeneration_ = 0;
    float appliedVolume_ = -1.0f;
    unsigned int attached_ = 0;  // the decoded clip's buffer on the voice (0: none)
    bool queued_ = false;        // the voice holds a stream's queue
    std::unique_ptr<StreamPlayer> stream_;  // made on the first streamed play, then reused
};

}  // namespace loom
