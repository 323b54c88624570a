// AudioDevice: opening, the loopback mix and closing, on core ALC plus run-time extension look-ups.
#include "platform/audio/AudioDevice.h"

#include <AL/al.h>
#include <AL/alc.h>
#include <AL/alext.h>

#include "platform/core/Log.h"

#if !defined(__EMSCRIPTEN__)
#include <fcntl.h>
#include <unistd.h>

#include <cstdio>
#endif

namespace loom {

namespace {

// While the default device opens, the sound libraries below OpenAL (ALSA, OpenAL Soft's own log) print
// their probing to stderr — a dozen lines on a machine without a sound card. They are kept off the
// console for that moment; the game's one line says what came of it.
class QuietStderr {
public:
#if !defined(__EMSCRIPTEN__)
    QuietStderr() {
        std::fflush(stderr);
        saved_ = dup(2);
        const int sink = open("/dev/null", O_WRONLY);
        if (sink >= 0) {
            dup2(sink, 2);
            close(sink);
        }
    }
    ~QuietStderr() {
        std::fflush(stderr);
        if (saved_ >= 0) {
            dup2(saved_, 2);
            close(saved_);
        }
    }
    QuietStderr(const QuietStderr&) = delete;
    QuietStderr& operator=(const QuietStderr&) = delete;

private:
    int saved_ = -1;
#else
    ~QuietStderr() {}  // nothing to restore in the browser; declared so the guard counts as used
#endif
};

ALCdevice* gDevice = nullptr;
ALCcontext* gContext = nullptr;
LPALCRENDERSAMPLESSOFT gRenderSamples = nullptr;

template <typename F>
F Proc(ALCdevice* device, const char* name) {
    return reinterpret_cast<F>(alcGetProcAddress(device, name));
}
}  // namespace

bool AudioDevice::MakeCurrent(void* device, const char* what) {
    gDevice = static_cast<ALCdevice*>(device);
    gContext = alcCreateContext(gDevice, nullptr);
    if (!gContext || !alcMakeContextCurrent(gContext)) {
        Log::Warningf("Audio: {} has no usable context; the game plays silently", what);
        if (gContext) alcDestroyContext(gContext);
        alcCloseDevice(gDevice);
        gDevice = nullptr;
        gContext = nullptr;
        return false;
    }
    ALCint rate = 0;
    alcGetIntegerv(gDevice, ALC_FREQUENCY, 1, &rate);
    sampleRate_ = rate;
    open_ = true;
    ++generation_;
    return true;
}

bool AudioDevice::OpenDefault() {
    if (open_) return true;
    ALCdevice* device = nullptr;
    {
        QuietStderr quiet;
        device = alcOpenDevice(nullptr);
    }
    if (!device) {
        Log::Warning("Audio: no sound device; the game plays silently");
        return false;
    }
    loopback_ = false;
    return MakeCurrent(device, "the sound device");
}

bool AudioDevice::OpenLoopback(int sampleRate) {
    if (open_) Close();
    if (!alcIsExtensionPresent(nullptr, "ALC_SOFT_loopback")) {
        Log::Warning("Audio: this OpenAL has no loopback device (ALC_SOFT_loopback)");
        return false;
    }
    auto openLoopback = Proc<LPALCLOOPBACKOPENDEVICESOFT>(nullptr, "alcLoopbackOpenDeviceSOFT");
    gRenderSamples = Proc<LPALCRENDERSAMPLESSOFT>(nullptr, "alcRenderSamplesSOFT");
    ALCdevice* device = openLoopback ? openLoopback(nullptr) : nullptr;
    if (!device || !gRenderSamples) {
        Log::Warning("Audio: the loopback device did not open");
        return false;
    }
    const ALCint attrs[] = {ALC_FORMAT_CHANNELS_SOFT, ALC_STEREO_SOFT, ALC_FORMAT_TYPE_SOFT, ALC_SHORT_SOFT,
                            ALC_FREQUENCY, sampleRate, 0};
    gContext = alcCreateContext(device, attrs);
    if (!gContext || !alcMakeContextCurrent(gContext)) {
        Log::Warning("Audio: the loopback device has no usable context");
        if (gContext) alcDestroyContext(gContext);
        alcCloseDevice(device);
        gContext = nullptr;
        return false;
    }
    gDevice = device;
    sampleRate_ = sampleRate;
    loopback_ = true;
    open_ = true;
    ++generation_;
    return true;
}

void AudioDevice::RenderLoopback(std::span<std::int16_t> out) {
    if (!open_ || !loopback_ || out.size() < 2) return;
    gRenderSamples(gDevice, out.data(), static_cast<ALCsizei>(out.size() / 2));
}

void AudioDevice::Close() {
    if (!open_) return;
    alcMakeContextCurrent(nullptr);
    alcDestroyContext(gContext);
    alcCloseDevice(gDevice);
    gContext = nullptr;
    gDevice = nullptr;
    open_ = false;
    loopback_ = false;
}

}  // namespace loom
