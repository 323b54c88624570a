// AudioDevice: the one OpenAL device and context of the program, opened once by the shape that plays
// sound. The window shape opens the default output; tests open OpenAL Soft's loopback device and pull
// the mix themselves, so they hear exactly what a player would. Headless and screenshot runs open
// nothing: every audio call then keeps its bookkeeping (clips, play state, time) and makes no sound.
//
// Only core AL/ALC is required; the loopback extension is looked up at run time, so the browser's
// OpenAL (which lacks it) links the same code.
#pragma once

#include <cstdint>
#include <span>

namespace loom {

class AudioDevice {
public:
    // The default output. Without one (no sound card, CI) it writes one log line and returns false;
    // the game then runs on silently.
    static bool OpenDefault();
    // OpenAL Soft's loopback device: 16-bit stereo at `sampleRate`, mixed only when RenderLoopback asks.
    // False (with one log line) where the extension is missing.
    static bool OpenLoopback(int sampleRate = 44100);
    // Mixes the next frames of the loopback device into `out` (interleaved left, right).
    static void RenderLoopback(std::span<std::int16_t> out);
    // Closes the device and context; sources and clips let go of what they held on it.
    static void Close();

    static bool isOpen() { return open_; }
    static bool isLoopback() { return loopback_; }
    static int sampleRate() { return sampleRate_; }
    // Bumped by every open: AL names made under an older one are gone.
    static std::uint32_t generation() { return generation_; }


private:
    static bool MakeCurrent(void* device, const char* what);
    static inline bool open_ = false;
    static inline bool loopback_ = false;
    static inline int sampleRate_ = 0;
    static inline std::uint32_t generation_ = 0;
};

}  // namespace loom
