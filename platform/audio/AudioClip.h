// AudioClip: a sound as the game names it, {"asset": "audio/music/Run.ogg"}. The Ogg Vorbis bytes are
// kept as they are in the file; clips under "audio/music/" are streamed from them while they play (a
// long track is never held decoded), every other clip is decoded whole into one buffer the first time
// a device needs it (short effects start at once). Loading checks the file, so a corrupt clip stops the
// game at start-up with one line naming the file.
//
// Music may also arrive after the game has started (the browser fetches it after the first frame, so
// the download before the game shows is smaller): with AwaitMissingMusic set, a music file that is not
// there yet loads as an awaited clip, silent and zero seconds long, and Arrive fills it in once its
// bytes are there; a source that plays it waits for it and starts it from its beginning.
#pragma once

#include <cstdint>
#include <functional>
#include <memory>
#include <span>
#include <string>
#include <vector>

#include "platform/data/AssetPointerCodec.h"

namespace loom {

enum class AudioClipLoadType { DecompressOnLoad, Streaming };

class AudioClip {
public:
    ~AudioClip();

    // Null with `error` set to a one-line reason when the bytes are no usable Ogg Vorbis stream.
    static std::unique_ptr<AudioClip> FromOgg(std::vector<std::uint8_t> bytes, std::string name,
                                             AudioClipLoadType loadType, std::string& error);

    // From now on a missing "audio/music/" file loads as an awaited clip, and `told` hears its asset
    // path ("audio/music/Run.ogg") once, so its bytes can be fetched. An empty function: missing
    // music is left out again, as any missing sound is.
    static void AwaitMissingMusic(std::function<void(const std::string& path)> told);
    // The bytes of the awaited clip at `path` (as told). False with `error` set when no awaited clip
    // has that path or the bytes are no usable Ogg Vorbis stream (the clip stays silent).
    static bool Arrive(const std::string& path, std::vector<std::uint8_t> bytes, std::string& error);
    // Whether the clip has its sound (always, but for an awaited clip before it arrives).
    bool ready() const { return channels_ > 0; }

    const std::string& name() const { return name_; }
    AudioClipLoadType loadType() const { return loadType_; }
    int channels() const { return channels_; }
    int frequency() const { return frequency_; }
    std::uint32_t samples() const { return samples_; }  // sample frames
    float length() const { return frequency_ > 0 ? static_cast<float>(samples_) / frequency_ : 0.0f; }
    std::span<const std::uint8_t> encoded() const { return bytes_; }

    // Every sample of the clip, interleaved (for a decoded clip's buffer, and for tests that compare
    // what they hear with what the clip holds).
    std::vector<std::int16_t> Decode() const;

    // The decoded clip's AL buffer on the open device, made on first use (0 without a device, or for a
    // streamed clip).
    unsigned int buffer();

    // An awaited clip for `path`, or null when missing music is not awaited (loading's use).
    static std::unique_ptr<AudioClip> Awaited(const std::string& path, AudioClipLoadType loadType);

private:
    AudioClip() = default;
    // Checks the bytes and takes them with what they say of the sound.
    bool Fill(std::vector<std::uint8_t> bytes, std::string& error);
    std::string name_;
    AudioClipLoadType loadType_ = AudioClipLoadType::DecompressOnLoad;
    std::vector<std::uint8_t> bytes_;
    int channels_ = 0;
    int frequency_ = 0;
    std::uint32_t samples_ = 0;
    unsigned int buffer_ = 0;
    std::uint32_t bufferGeneration_ = 0;  // the device generation buffer_ belongs to
    std::string awaitedPath_;             // an awaited clip's asset path until it arrives
};

template <typename T> struct FieldCodec;
template <> struct FieldCodec<AudioClip*> : AssetPointerCodec<AudioClip> {};

}  // namespace loom
