// AudioClip: checking and keeping the Ogg bytes, the decoded buffer, and the "audio/" asset kind.
#include "platform/audio/AudioClip.h"

#include <AL/al.h>

#include <algorithm>
#include <filesystem>
#include <fstream>
#include <iterator>

#include "platform/audio/AudioDevice.h"
#include "platform/audio/internal/VorbisStream.h"
#include "platform/data/AssetDatabase.h"
#include "platform/data/DataError.h"

namespace loom {

namespace {
// Holds a sound's encoded Ogg bytes and makes PCM and an AL buffer from them on demand. Bytes come
// in through Fill, either at load by way of FromOgg or later by way of Arrive, for music that
// Awaited listed as missing. The list in Waiting holds plain pointers to clips owned elsewhere, so
// a clip must leave it when it is filled or destroyed; a non-empty awaitedPath_ marks a clip as
// listed.
struct Awaiting {
    std::function<void(const std::string&)> told;
    std::vector<AudioClip*> clips;  // awaited clips not arrived yet (each one removes itself when it goes)
};
Awaiting& Waiting() {
    static Awaiting a;
    return a;
}
}  // namespace

// Emptying the function stops new awaited clips, but those already listed stay and Arrive can
// still fill them.
void AudioClip::AwaitMissingMusic(std::function<void(const std::string& path)> told) { Waiting().told = std::move(told); }

bool AudioClip::Arrive(const std::string& path, std::vector<std::uint8_t> bytes, std::string& error) {
    auto& clips = Waiting().clips;
    const auto it = std::find_if(clips.begin(), clips.end(), [&](const AudioClip* c) { return c->awaitedPath_ == path; });
    if (it == clips.end()) {
        error = "no clip awaits " + path;
        return false;
    }
    AudioClip& clip = **it;
    // A failed Fill leaves the clip listed with its path, so a later Arrive with usable bytes can
    // still succeed.
    if (!clip.Fill(std::move(bytes), error)) return false;
    clip.awaitedPath_.clear();
    clips.erase(it);
    return true;
}

// Members change only once the stream has opened, so bad bytes leave the clip as it was.
bool AudioClip::Fill(std::vector<std::uint8_t> bytes, std::string& error) {
    VorbisStream probe;
    if (!probe.Open(bytes, error)) return false;
    channels_ = probe.channels();
    frequency_ = probe.sampleRate();
    samples_ = probe.frames();
    probe.Close();
    bytes_ = std::move(bytes);
    return true;
}

AudioClip::~AudioClip() {
    if (!awaitedPath_.empty()) std::erase(Waiting().clips, this);
    // A buffer goes with the device it was made on. After a reopen its number could belong to
    // another sound's buffer, so it is deleted only if the generations match.
    if (buffer_ && AudioDevice::isOpen() && bufferGeneration_ == AudioDevice::generation()) alDeleteBuffers(1, &buffer_);
}

std::unique_ptr<AudioClip> AudioClip::FromOgg(std::vector<std::uint8_t> bytes, std::string name,
                                              AudioClipLoadType loadType, std::string& error) {
    std::unique_ptr<AudioClip> clip(new AudioClip());
    clip->name_ = std::move(name);
    clip->loadType_ = loadType;
    if (!clip->Fill(std::move(bytes), error)) return nullptr;
    return clip;
}

std::unique_ptr<AudioClip> AudioClip::Awaited(const std::string& path, AudioClipLoadType loadType) {
    Awaiting& a = Waiting();
    if (!a.told) return nullptr;
    std::unique_ptr<AudioClip> clip(new AudioClip());
    clip->name_ = std::filesystem::path(path).stem().string();
    clip->loadType_ = loadType;
    clip->awaitedPath_ = path;
    // Listed before told runs, so a callback that delivers the bytes at once through Arrive finds
    // the clip.
    a.clips.push_back(clip.get());
    a.told(path);
    return clip;
}

std::vector<std::int16_t> AudioClip::Decode() const {
    VorbisStream stream;
    std::string error;
    if (!stream.Open(bytes_, error)) return {};  // checked at load; cannot fail now
    std::vector<std::int16_t> pcm(static_cast<std::size_t>(samples_) * static_cast<std::size_t>(channels_));
    std::size_t done = 0;
    while (done < pcm.size()) {
        const int frames = stream.Read(std::span<std::int16_t>(pcm).subspan(done));
        if (frames <= 0) break;
        // Read counts frames while done counts samples: 1000 stereo frames move it on by 2000.
        done += static_cast<std::size_t>(frames) * static_cast<std::size_t>(channels_);
    }
    // Cuts off the zeros left at the end if the stream stopped early.
    pcm.resize(done);
    return pcm;
}

unsigned int AudioClip::buffer() {
    if (!AudioDevice::isOpen() || loadType_ == AudioClipLoadType::Streaming) return 0;
    // A buffer from an earlier device generation fails this test, and the clip is decoded again
    // for the device now open.
    if (buffer_ && bufferGeneration_ == AudioDevice::generation()) return buffer_;
    const std::vector<std::int16_t> pcm = Decode();
    alGenBuffers(1, &buffer_);
    alBufferData(buffer_, channels_ == 2 ? AL_FORMAT_STEREO16 : AL_FORMAT_MONO16, pcm.data(),
                 static_cast<ALsizei>(pcm.size() * sizeof(std::int16_t)), frequency_);
    bufferGeneration_ = AudioDevice::generation();
    return buffer_;
}

namespace {

// "audio/**.ogg": read and checked once; a file that is there but does not decode is an error in it.
std::unique_ptr<AudioClip> LoadClipAsset(AssetDatabase& db, const std::string& path) {
    // Searching backwards from position 0 can match just at the start, so this is a prefix test.
    const bool music = path.rfind("audio/music/", 0) == 0;
    const auto type = music ? AudioClipLoadType::Streaming : AudioClipLoadType::DecompressOnLoad;
    if (!db.Exists(path)) return music ? AudioClip::Awaited(path, type) : nullptr;
    std::ifstream in(db.root() / path, std::ios::binary);
    std::vector<std::uint8_t> bytes((std::istreambuf_iterator<char>(in)), std::istreambuf_iterator<char>());
    std::string error;
    auto clip = AudioClip::FromOgg(std::move(bytes), std::filesystem::path(path).stem().string(), type, error);
    if (!clip) throw DataError(db.DisplayName(path), "", error);
    return clip;
}

// Runs at start-up, so that asset paths under "audio/" reach LoadClipAsset.
const bool kClipKind = [] {
    AssetDatabase::RegisterKind<AudioClip>("audio/", &LoadClipAsset, AssetDatabase::Need::Optional);
    return true;
}();

}  // namespace

}  // namespace loom
