// Synth: the instruments our music and sound effects are played on, rendered offline into a float
// buffer at one sample rate. Each note is rendered whole and added in at its start sample, so parts
// overlap freely. Tones are band-limited (PolyBLEP) so bright leads stay clean at 22 kHz.
#pragma once

#include <cstdint>
#include <vector>

namespace loomtools {

enum class Instrument {
    Pluck,    // plucked string (Karplus-Strong): arpeggios, bass lines
    Marimba,  // struck wood: soft sine with a quick woody overtone
    Bell,     // FM bell: glassy, long ring — music box and sparkles
    Pad,      // three detuned saws through a soft low-pass, slow swell
    Bass,     // square and sub sine, short filter pluck
    Lead,     // pulse with delayed vibrato: the tunes
    Brass,    // saw with an opening filter: fanfares
    Kick,
    Snare,
    Clap,
    HiHat,
    Shaker,
    Noise,    // filtered noise sweep (whooshes, snips)
};

struct NoteEvent {
    double start = 0;     // seconds
    double length = 0;    // seconds held (the release rings on after it)
    double pitch = 60;    // MIDI note number (fractions bend)
    double pitchEnd = 0;  // for a glide: the MIDI note reached at the end (0: no glide)
    float velocity = 1;   // 0..1
    Instrument instrument = Instrument::Pluck;
};

class Synth {
public:
    explicit Synth(int sampleRate, std::uint32_t seed = 1) : rate_(sampleRate), noise_(seed) {}
    int sampleRate() const { return rate_; }

    // Adds the note into `out` (growing it when the note rings past its end), scaled by `gain`.
    void Render(const NoteEvent& note, float gain, std::vector<float>& out);

private:
    float Noise();  // white noise in [-1, 1]
    double Hz(double midi) const;

    int rate_;
    std::uint32_t noise_;
};

}  // namespace loomtools
